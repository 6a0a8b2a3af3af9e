/*
 * Fixes the moment at construction, so a run that finishes after midnight still records the day
 * the activity ended.
 */
#include "record_streak.h"

#include "study_day_recorder.h"
#include "core/home/dashboard_updates.h"
#include "support/clock.h"

#include <qcoro/qcorotask.h>

RecordStreak::RecordStreak()
    : now(Clock::instance().now().toLocalTime())
    , nowReference(now.toString(QStringLiteral("yyyy-MM-dd")))
{
}

QCoro::Task<void> RecordStreak::run(StreakType kind) const
{
    // If recording throws, the signal below is not sent.
    co_await StudyDayRecorder::instance().record(kind, now);
    // The home page's streak follows the recorded day.
    emit DashboardUpdates::instance().studyDayRecorded();
}
