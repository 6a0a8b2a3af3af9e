#pragma once

#include "model/practice/streak.h"
#include "support/replaceable.h"

#include <QDateTime>
#include <qcoro/qcorofwd.h>

// Records the calendar day of `now` as a study day of that kind for the active learner, through
// StreakDb::recordDay (one transaction; overlapping recordings are served one after the other, so
// a day is counted once). RecordStreak records through the service in force; tests replace it.
class StudyDayRecorder : public Replaceable<StudyDayRecorder>
{
    friend Replaceable<StudyDayRecorder>;

public:
    virtual ~StudyDayRecorder();

    virtual QCoro::Task<void> record(StreakType kind, QDateTime now);

protected:
    StudyDayRecorder() = default;

private:
    static StudyDayRecorder &processDefault();
};
