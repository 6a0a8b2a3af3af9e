#include "init_main.h"

#include "core/init/error_log.h"
#include "core/init/root_view.h"
#include "core/platform/meta_app_events_service.h"

#include <QPointer>

QCoro::Task<bool> initMain(RootView &view, InitialSetup setup)
{
    const QPointer<RootView> guard(&view);
    try {
        co_await setup.init();
    } catch (const StartupError &error) {
        ErrorLog &log = ErrorLog::instance();
        log.append(error.message());
        if (guard)
            view.showStartupError(error.step(), error.detail(), log.path());
        co_return false;
    }
    co_await MetaAppEventsService::instance().trackAppLaunch();
    if (!guard)
        co_return false;
    co_return view.showRoot();
}
