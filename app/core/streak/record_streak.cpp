#include "record_streak.h"

#include "core/core_log.h"
#include "core/home/home_dashboard_controller.h"
#include "support/async.h"
#include "support/clock.h"

#include <qcoro/qcorotask.h>

namespace {

RecordStreak::Recorder &installedRecorder()
{
    static RecordStreak::Recorder recorder;
    return recorder;
}

}

RecordStreak::RecordStreak()
    : now(Clock::instance().now().toLocalTime())
    , nowReference(now.toString(QStringLiteral("yyyy-MM-dd")))
{
}

QCoro::Task<void> RecordStreak::run(StreakType kind) const
{
    const RecordStreak::Recorder recorder = installedRecorder();
    if (!recorder) {
        qCInfo(lcCore) << "Study day" << nowReference << "of kind" << streakTypeName(kind)
                       << "(no streak recorder installed)";
        co_return;
    }
    co_await recorder(kind, now);
    // The home page's streak follows the recorded day.
    if (HomeDashboardController *dashboard = HomeDashboardController::registered())
        spawn(dashboard->loadStreakCount());
}

void RecordStreak::setRecorder(Recorder recorder)
{
    installedRecorder() = std::move(recorder);
}
