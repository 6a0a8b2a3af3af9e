#include "record_streak.h"

#include "study_day_recorder.h"
#include "core/home/home_dashboard_controller.h"
#include "support/async.h"
#include "support/clock.h"

#include <qcoro/qcorotask.h>

RecordStreak::RecordStreak()
    : now(Clock::instance().now().toLocalTime())
    , nowReference(now.toString(QStringLiteral("yyyy-MM-dd")))
{
}

QCoro::Task<void> RecordStreak::run(StreakType kind) const
{
    co_await StudyDayRecorder::instance().record(kind, now);
    // The home page's streak follows the recorded day.
    if (HomeDashboardController *dashboard = HomeDashboardController::registered())
        spawn(dashboard->loadStreakCount());
}
