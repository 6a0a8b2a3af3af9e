#pragma once

#include "app_state.h"
#include "shell_state.h"

#include "core/partners/partner_params.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The access points to the app-wide objects, for C++ (static) and for QML (the singleton App):
//     App.appState, App.controller, App.partner, App.inDarkMode
class App : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(AppState *appState READ appStateObject CONSTANT)
    Q_PROPERTY(ShellState *controller READ controllerObject CONSTANT)
    Q_PROPERTY(PartnerParams *partner READ partnerObject CONSTANT)
    Q_PROPERTY(bool inDarkMode READ inDarkMode NOTIFY themeChanged)

public:
    explicit App(QObject *parent = nullptr);
    static App *create(QQmlEngine *, QJSEngine *) { return new App; }

    // The installed app-wide objects (a StateError before the start-up installed them).
    static AppState &appState() { return AppState::instance(); }
    static ShellState &controller() { return ShellState::instance(); }

    // Whether the theme in force is dark: the dark mode, or the system mode on a dark desktop
    // (light before the start-up made the controller).
    static bool isDark();

    AppState *appStateObject() const;
    ShellState *controllerObject() const;
    PartnerParams *partnerObject() const;
    bool inDarkMode() const { return isDark(); }

signals:
    void themeChanged();
};
