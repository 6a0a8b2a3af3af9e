#pragma once

#include "model/practice/streak.h"

#include <QDateTime>
#include <QString>
#include <qcoro/qcorofwd.h>

// Records today as a study day of one kind for the active learner, at most once a day. Made at the
// moment an activity ends (it takes the time from the Clock then); callers start run() and do not
// wait for it. The day is written by the StudyDayRecorder in force; the home dashboard's streak
// follows it.
class RecordStreak
{
public:
    RecordStreak();

    // The moment this recording stands for and its day ("yyyy-MM-dd").
    const QDateTime now;
    const QString nowReference;

    QCoro::Task<void> run(StreakType kind) const;
};
