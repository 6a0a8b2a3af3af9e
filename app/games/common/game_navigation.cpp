/*
 * Leads out of the game pages through the Router, from one shared object that C++ and QML both
 * use.
 */
#include "game_navigation.h"

#include "core/routes/router.h"

GameNavigation::GameNavigation(QObject *parent)
    : QObject(parent)
{
}

GameNavigation *GameNavigation::instance()
{
    // Made on first use and kept; C++ ownership stops the QML engine from garbage-collecting the
    // shared object.
    static GameNavigation *navigation = [] {
        auto *made = new GameNavigation;
        QJSEngine::setObjectOwnership(made, QJSEngine::CppOwnership);
        return made;
    }();
    return navigation;
}

void GameNavigation::backToGames(QObject *controller)
{
    // Called by name, so the controller needs an invokable dispose(); it is asked to dispose
    // before the pages are popped.
    if (controller)
        QMetaObject::invokeMethod(controller, "dispose");
    Router::instance()->popUntil(gamesRoute());
}

void GameNavigation::quitToFirstPage()
{
    Router::instance()->popToFirst();
}
