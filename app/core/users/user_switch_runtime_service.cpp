/*
 * Sends the shell, if one is installed, back to page index 0 and then waits for the dashboard to
 * handle the new learner.
 */
#include "user_switch_runtime_service.h"

#include "core/home/dashboard_updates.h"
#include "core/state/shell_state.h"

#include <qcoro/qcorotask.h>

QCoro::Task<> UserSwitchRuntimeService::refresh()
{
    if (ShellState::isInstalled()) {
        ShellState &shell = ShellState::instance();
        shell.changePageByIndex(0);
        shell.popPage(false);
    }
    co_await DashboardUpdates::instance().learnerSwitched();
}
