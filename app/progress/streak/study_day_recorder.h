#pragma once

#include "model/practice/streak.h"

#include <QDateTime>
#include <qcoro/qcorofwd.h>

// Records the calendar day of `now` as a study day of that kind for the active learner, through
// StreakDb::recordDay (one transaction; overlapping recordings are served one after the other, so
// a day is counted once). The recorder that installProgress() puts behind RecordStreak.
QCoro::Task<void> recordStudyDay(StreakType kind, QDateTime now);
