#include "app.h"

#include "core/theme/app_theme.h"

#include <QQmlEngine>

App::App(QObject *parent)
    : QObject(parent)
{
    if (ShellState::isInstalled())
        connect(&ShellState::instance(), &ShellState::themeModeChanged, this, &App::themeChanged);
    // In the system mode the desktop's colour scheme decides.
    onDesktopPaletteChange(this, [this] {
        if (ShellState::isInstalled() && ShellState::instance().themeMode() == ThemeMode::system)
            emit themeChanged();
    });
}

bool App::isDark()
{
    // The theme actually in force: the system mode is dark on a dark desktop.
    if (!ShellState::isInstalled())
        return false;
    switch (ShellState::instance().themeMode()) {
    case ThemeMode::dark:
        return true;
    case ThemeMode::system:
        return systemPrefersDark();
    case ThemeMode::light:
        break;
    }
    return false;
}

AppState *App::appStateObject() const
{
    return AppState::installed();
}

ShellState *App::controllerObject() const
{
    return ShellState::installed();
}

PartnerParams *App::partnerObject() const
{
    PartnerParams *partner = &PartnerParams::instance();
    QQmlEngine::setObjectOwnership(partner, QQmlEngine::CppOwnership);
    return partner;
}
