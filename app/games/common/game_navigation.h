#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantMap>

#include <QQuickItem>

// How the timed games leave their pages (Maths Sprint, the Speed CBT Challenge): "Back to Games"
// returns to the hub, and quitting a run returns to the first page. (A step replaces the page on
// top by its route name through the Router.)
class GameNavigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static GameNavigation *instance();
    static GameNavigation *create(QQmlEngine *, QJSEngine *) { return instance(); }

    // The hub's route name.
    static QString gamesRoute() { return QStringLiteral("/games"); }

    // "Back to Games": disposes the controller (when given), then closes pages until the hub is on
    // top; without the hub on the stack, until the first page.
    Q_INVOKABLE void backToGames(QObject *controller = nullptr);
    // Closes every page but the first.
    Q_INVOKABLE void quitToFirstPage();

private:
    explicit GameNavigation(QObject *parent = nullptr);
};
