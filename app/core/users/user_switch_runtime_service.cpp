#include "user_switch_runtime_service.h"

#include "core/home/dashboard_updates.h"
#include "core/state/platform_state_manager.h"

#include <qcoro/qcorotask.h>

QCoro::Task<> UserSwitchRuntimeService::refresh()
{
    if (PlatformStateManager::isInstalled()) {
        PlatformStateManager &shell = PlatformStateManager::instance();
        shell.changePageByIndex(0);
        shell.popPage(false);
    }
    co_await DashboardUpdates::instance().learnerSwitched();
}
