#include "app.h"

#include "core/theme/app_theme.h"

#include <QJSEngine>
#include <QQmlEngine>

App::App(QObject *parent)
    : QObject(parent)
    , _colors(new MyColors(this))
{
    if (PlatformStateManager::isInstalled())
        connect(&PlatformStateManager::instance(), &PlatformStateManager::themeModeChanged, this, &App::themeChanged);
    // In the system mode the desktop's colour scheme decides.
    onDesktopPaletteChange(this, [this] {
        if (PlatformStateManager::isInstalled() && PlatformStateManager::instance().themeMode() == ThemeMode::system)
            emit themeChanged();
    });
}

MyColors &App::colors()
{
    static MyColors *const colors = new MyColors;
    return *colors;
}

bool App::isDark()
{
    // The theme actually in force: the system mode is dark on a dark desktop.
    if (!PlatformStateManager::isInstalled())
        return false;
    switch (PlatformStateManager::instance().themeMode()) {
    case ThemeMode::dark:
        return true;
    case ThemeMode::system:
        return systemPrefersDark();
    case ThemeMode::light:
        break;
    }
    return false;
}

AppState *App::providerObject() const
{
    return AppState::installed();
}

PlatformStateManager *App::controllerObject() const
{
    return PlatformStateManager::installed();
}

PartnerParams *App::partnerObject() const
{
    PartnerParams *partner = &PartnerParams::instance();
    QQmlEngine::setObjectOwnership(partner, QQmlEngine::CppOwnership);
    return partner;
}

MyColors *App::colorsObject() const
{
    return _colors;
}

QJSValue App::lightDarkFunction()
{
    // A property that returns the picker: reading it in a binding makes the binding follow the
    // theme, which a plain invokable would not.
    QJSEngine *engine = qjsEngine(this);
    if (!engine)
        return {};
    if (_pickLight.isUndefined()) {
        _pickLight = engine->evaluate(QStringLiteral("(function (light, dark) { return light; })"));
        _pickDark = engine->evaluate(QStringLiteral("(function (light, dark) { return dark; })"));
    }
    return isDark() ? _pickDark : _pickLight;
}
