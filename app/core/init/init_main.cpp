#include "init_main.h"

#include "core/init/error_log.h"
#include "core/init/root_view.h"
#include "core/platform/meta_app_events_service.h"
#include "core/state/shell_state.h"
#include "core/theme/app_theme.h"

#include <QPointer>
#include <QTimer>
#include <qcoro/qcorotask.h>

void followThemeMode()
{
    // The theme wears the mode the shell state holds: the stored one now, every switch later.
    if (!ShellState::isInstalled())
        return;
    auto apply = [] { Theme::instance().setModeName(ShellState::instance().themeModeText()); };
    QObject::connect(&ShellState::instance(), &ShellState::themeModeChanged, &Theme::instance(), apply);
    apply();
}

QCoro::Task<bool> initMain(RootView &view, InitialSetup setup)
{
    const QPointer<RootView> guard(&view);
    // The first view compiles on the engine's loader thread while the steps wait for their stores,
    // and its fonts open on this one.
    view.prepareRoot();
    QTimer::singleShot(0, &view, &openThemeFontFaces);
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
    followThemeMode();
    co_return view.showRoot();
}
