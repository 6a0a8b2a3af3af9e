#pragma once

#include "app_state.h"
#include "my_colors.h"
#include "platform_state_manager.h"

#include "core/partners/partner_params.h"

#include <QJSValue>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The access points to the app-wide objects, for C++ (static) and for QML (the singleton App):
//     App.provider, App.controller, App.partner, App.colors, App.inDarkMode,
//     App.lightDark(lightValue, darkValue)   (re-evaluated in bindings when the theme changes)
class App : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(AppState *provider READ providerObject CONSTANT)
    Q_PROPERTY(PlatformStateManager *controller READ controllerObject CONSTANT)
    Q_PROPERTY(PartnerParams *partner READ partnerObject CONSTANT)
    Q_PROPERTY(MyColors *colors READ colorsObject CONSTANT)
    Q_PROPERTY(bool inDarkMode READ inDarkMode NOTIFY themeChanged)
    Q_PROPERTY(QJSValue lightDark READ lightDarkFunction NOTIFY themeChanged)

public:
    explicit App(QObject *parent = nullptr);
    static App *create(QQmlEngine *, QJSEngine *) { return new App; }

    // The installed app-wide objects (a StateError before the start-up installed them).
    static AppState &provider() { return AppState::instance(); }
    static PlatformStateManager &controller() { return PlatformStateManager::instance(); }
    static MyColors &colors();

    // The dark value when the theme in force is dark (the dark mode, or the system mode on a dark
    // desktop), else the light value (light before the start-up made the controller).
    template <typename T>
    static T lightDark(T light, T dark)
    {
        return isDark() ? std::move(dark) : std::move(light);
    }
    static bool isDark();

    AppState *providerObject() const;
    PlatformStateManager *controllerObject() const;
    PartnerParams *partnerObject() const;
    MyColors *colorsObject() const;
    bool inDarkMode() const { return isDark(); }
    QJSValue lightDarkFunction();

signals:
    void themeChanged();

private:
    MyColors *_colors;
    QJSValue _pickLight;
    QJSValue _pickDark;
};
