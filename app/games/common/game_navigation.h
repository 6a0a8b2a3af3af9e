#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantMap>

#include <QQuickItem>

// How the timed games move between their pages and leave them (Maths Sprint, the Speed CBT
// Challenge): a step replaces the page on top, "Back to Games" returns to the hub, and quitting a
// run returns to the first page.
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

    // Replaces the page on top by the page of url, made with properties and carrying routeName.
    Q_INVOKABLE QQuickItem *replaceWith(const QUrl &url, const QVariantMap &properties, const QString &routeName);
    // Pushes the page of url on top.
    Q_INVOKABLE QQuickItem *push(const QUrl &url, const QVariantMap &properties, const QString &routeName);
    // "Back to Games": disposes the controller (when given), then closes pages until the hub is on
    // top; without the hub on the stack, until the first page.
    Q_INVOKABLE void backToGames(QObject *controller = nullptr);
    // Closes every page but the first.
    Q_INVOKABLE void quitToFirstPage();

private:
    explicit GameNavigation(QObject *parent = nullptr);
};
