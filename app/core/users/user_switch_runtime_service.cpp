#include "user_switch_runtime_service.h"

#include "core/home/home_dashboard_controller.h"
#include "core/state/platform_state_manager.h"

#include <qcoro/qcorotask.h>

QCoro::Task<> UserSwitchRuntimeService::refresh()
{
    if (PlatformStateManager::isInstalled()) {
        PlatformStateManager &shell = PlatformStateManager::instance();
        shell.changePageByIndex(0);
        shell.popPage(false);
    }
    if (HomeDashboardController *dashboard = HomeDashboardController::registered())
        co_await dashboard->refreshForActiveUser();
}
