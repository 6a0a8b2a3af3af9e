#pragma once

#include "model/practice/streak.h"

#include <QDateTime>
#include <QString>
#include <qcoro/qcorofwd.h>

#include <functional>

// Records today as a study day of one kind for the active learner, at most once a day. Made at the
// moment an activity ends (it takes the time from the Clock then); callers start run() and do not
// wait for it. The progress subsystem installs the recorder that writes the streak rows; until then
// the day is only logged.
class RecordStreak
{
public:
    using Recorder = std::function<QCoro::Task<void>(StreakType kind, QDateTime now)>;

    RecordStreak();

    // The moment this recording stands for and its day ("yyyy-MM-dd").
    const QDateTime now;
    const QString nowReference;

    QCoro::Task<void> run(StreakType kind) const;

    // The recorder in force (an empty one returns to logging).
    static void setRecorder(Recorder recorder);
};
