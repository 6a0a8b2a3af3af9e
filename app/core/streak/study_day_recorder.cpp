/*
 * Passes the study day to the streak database and logs it only when the database reports it as
 * recorded.
 */
#include "study_day_recorder.h"

#include "core/core_log.h"
#include "storage/practice/streak_db.h"

#include <qcoro/qcorotask.h>

namespace {

// Logged outside the coroutine.
void logRecorded(const QDateTime &now, StreakType kind, bool recorded)
{
    if (recorded)
        qCInfo(lcCore) << "Study day" << Streak::getReference(now) << "recorded by" << streakTypeName(kind);
}

}

StudyDayRecorder::~StudyDayRecorder() = default;

StudyDayRecorder &StudyDayRecorder::processDefault()
{
    static StudyDayRecorder recorder;
    return recorder;
}

QCoro::Task<void> StudyDayRecorder::record(StreakType kind, QDateTime now)
{
    // The parameters are taken by value, so they live in the coroutine and are still valid for the
    // log after the wait.
    auto task = StreakDb().recordDay(kind, now);
    const bool recorded = co_await std::move(task);
    logRecorded(now, kind, recorded);
}
