#pragma once

#include "model/practice/streak.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <qcoro/qcorofwd.h>

// Records a study day of the active learner. Making one captures the current local time (Clock)
// and that day's reference ("yyyy-MM-dd"); run() records that day as a study day of the given type,
// at most once a day. The progress analytics install the recorder at start-up; until then run()
// records nothing. Tests install a fake recorder.
class RecordStreak
{
public:
    using Recorder = std::function<QCoro::Task<void>(QDateTime time, QString dateReference, StreakType type)>;

    RecordStreak();

    QDateTime time() const { return _time; }
    QString dateReference() const { return _dateReference; }

    // Records the captured day; asynchronous. Failures reach the caller's await (or spawn()).
    QCoro::Task<void> run(StreakType type) const;

    static void setRecorder(Recorder recorder);

private:
    QDateTime _time;
    QString _dateReference;
};
