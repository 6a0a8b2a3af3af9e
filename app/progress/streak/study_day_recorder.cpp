/*
 * Hands a study day to the streak store, waits for its answer and logs the day if it was recorded.
 */
#include "study_day_recorder.h"

#include "progress/progress_log.h"
#include "storage/practice/streak_db.h"

#include <qcoro/qcorotask.h>

namespace {

// Logged outside the coroutine.
void logRecorded(const QDateTime &now, StreakType kind, bool recorded)
{
    // A recording that throws leaves recordStudyDay before this is reached.
    if (recorded)
        qCInfo(lcProgress) << "Study day" << Streak::getReference(now) << "recorded by" << streakTypeName(kind);
}

}

QCoro::Task<void> recordStudyDay(StreakType kind, QDateTime now)
{
    auto task = StreakDb().recordDay(kind, now);
    const bool recorded = co_await std::move(task);
    logRecorded(now, kind, recorded);
}
