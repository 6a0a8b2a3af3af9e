/*
 * Supplies pairs of neutral colours, the light one first and the dark one second, and picks one at
 * each read. Nothing is cached, so the changed signal is all that QML bindings need to read the
 * new colour.
 */
#include "my_colors.h"

#include "app.h"
#include "core/theme/app_theme.h"
#include "platform_state_manager.h"

MyColors::MyColors(QObject *parent)
    : QObject(parent)
{
    // Connected only if the manager is installed when this object is made.
    if (PlatformStateManager::isInstalled())
        connect(&PlatformStateManager::instance(), &PlatformStateManager::themeModeChanged, this, &MyColors::changed);
    // In the system mode the desktop's colour scheme decides.
    onDesktopPaletteChange(this, [this] {
        if (PlatformStateManager::isInstalled() && PlatformStateManager::instance().themeMode() == ThemeMode::system)
            emit changed();
    });
}

QColor MyColors::greyFg() const
{
    return App::lightDark(QColor(0xFF424242), QColor(0xFFBDBDBD));
}

QColor MyColors::blackFg() const
{
    return App::lightDark(QColor(Qt::black), QColor(0xFFBDBDBD));
}

QColor MyColors::whiteBg() const
{
    return App::lightDark(QColor(Qt::white), QColor(0xFF121212));
}

QColor MyColors::greyShadow() const
{
    return App::lightDark(QColor(0xFFEEEEEE), QColor(0xFF616161));
}

QColor MyColors::black() const
{
    return App::lightDark(QColor(Qt::black), QColor(0xFFEEEEEE));
}

QColor MyColors::white(const QColor &dark) const
{
    // An omitted argument arrives as an invalid QColor, which selects the default dark shade.
    return App::lightDark(QColor(Qt::white), dark.isValid() ? dark : QColor(0xFF121212));
}
