#include "helpers.h"

#include "core/routes/router.h"
#include "core/state/app_state.h"

void Helpers::goToHomePage()
{
    const bool packageActive =
        AppState::isInstalled() && AppState::instance().package && AppState::instance().packageSetting;
    if (!packageActive) {
        // The start-up's pages (the splash and the first-run details form) have done their work:
        // the picker takes their place, so no back arrow leads to a splash that never moves on.
        Router *router = &Router::instance();
        const QString current = router->currentRouteName();
        if (current == QLatin1String("/") || current == QLatin1String("/user-details-page"))
            router->replace(QStringLiteral("/select-package-page"));
        else
            router->push(QStringLiteral("/select-package-page"));
        return;
    }
    Router::instance().clearAndPush(QStringLiteral("/home"));
}
