#pragma once

#include "support/qml_singleton.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QUrl>
#include <QVariant>

// Named navigation over the application's one page stack. The root view (AppRoot.qml) attaches its
// StackView; every push, replace and clear-and-push by name goes through the route table, which
// shows the error page for an unknown name or a misfitting argument. Each page carries the name of
// the route it was made for, so the current route and "pop back to a named route" work by name.
class Router : public QObject, public QmlSingleton<Router>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString currentRouteName READ currentRouteName NOTIFY stackChanged)
    Q_PROPERTY(int depth READ depth NOTIFY stackChanged)

public:
    // The root item that owns the StackView (it provides the stack functions, see AppRoot.qml).
    Q_INVOKABLE void attach(QQuickItem *root);
    Q_INVOKABLE void detach(QQuickItem *root);
    bool isAttached() const { return !_root.isNull(); }

    // Navigation by route name with at most one argument (an invalid QVariant or JS null/undefined
    // means none). Each returns the page item that is now on top, or nullptr when no stack is attached.
    Q_INVOKABLE QQuickItem *push(const QString &name, const QVariant &argument = {});
    Q_INVOKABLE QQuickItem *replace(const QString &name, const QVariant &argument = {});
    Q_INVOKABLE QQuickItem *clearAndPush(const QString &name, const QVariant &argument = {});

    // Closes the topmost page; the last page is never closed. Returns whether a page was closed.
    Q_INVOKABLE bool pop();
    // Closes pages until the topmost one was made for the named route. When no page of that name is
    // on the stack, closes every page but the first.
    Q_INVOKABLE void popUntil(const QString &name);
    // Closes every page but the first.
    Q_INVOKABLE void popToFirst();
    Q_INVOKABLE bool canPop() const { return depth() > 1; }

    QString currentRouteName() const;
    int depth() const;
    // Route names of the pages from the bottom of the stack to the top.
    Q_INVOKABLE QStringList routeNames() const;
    QQuickItem *currentItem() const;

    // The route name that a page carries ("" when it was pushed without one).
    Q_INVOKABLE static QString routeNameOf(const QObject *page);

signals:
    void stackChanged();

private:
    friend QmlSingleton<Router>;
    explicit Router(QObject *parent = nullptr);
    enum class Operation { Push, Replace, ClearAndPush };
    QQuickItem *navigate(Operation operation, const QString &name, const QVariant &argument);
    QQuickItem *show(Operation operation, const QUrl &url, const QVariantMap &properties, const QString &routeName);
    QQuickItem *itemAt(int index) const;

    QPointer<QQuickItem> _root;
};
