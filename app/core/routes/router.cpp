/*
 * Turns route names into pages on a QML page stack that is reached only through one root item. The
 * push, replace and clear calls build a route from the route table, choose the page's initial
 * properties and call a function of the root by its name. Each new page is then tagged with its
 * route name, and the pop and query methods read that tag back. The root has to be attached first:
 * until then navigation returns null, the depth is 0 and popping does nothing.
 */
#include "router.h"

#include "route_generator.h"

namespace {
const char *const kRouteNameProperty = "routeName";
}

Router::Router(QObject *parent)
    : QObject(parent)
{
}

void Router::attach(QQuickItem *root)
{
    if (_root == root)
        return;
    if (_root)
        disconnect(_root, nullptr, this, nullptr);
    _root = root;
    // C++ knows the root only as a QQuickItem, so the signal its QML declares has to be connected
    // by name.
    if (_root)
        connect(_root, SIGNAL(stackDepthChanged()), this, SIGNAL(stackChanged()));
    emit stackChanged();
}

void Router::detach(QQuickItem *root)
{
    // A root that was already replaced may detach late: after attach(A), attach(B), detach(A), B
    // stays attached.
    if (_root != root)
        return;
    disconnect(_root, nullptr, this, nullptr);
    _root = nullptr;
    emit stackChanged();
}

QQuickItem *Router::push(const QString &name, const QVariant &argument)
{
    return navigate(Operation::Push, name, argument);
}

QQuickItem *Router::replace(const QString &name, const QVariant &argument)
{
    return navigate(Operation::Replace, name, argument);
}

QQuickItem *Router::clearAndPush(const QString &name, const QVariant &argument)
{
    return navigate(Operation::ClearAndPush, name, argument);
}

QQuickItem *Router::navigate(Operation operation, const QString &name, const QVariant &argument)
{
    const GeneratedRoute route = RouteGenerator::generateRoute(name, argument);
    QVariantMap properties;
    if (route.isError) {
        properties.insert(QStringLiteral("routeName"), route.name);
        properties.insert(QStringLiteral("message"), route.message);
    } else {
        // The placeholder view can stand in for different routes, so it is told which route and
        // page it represents.
        if (route.url == RouteGenerator::placeholderUrl()) {
            properties.insert(QStringLiteral("routeName"), route.name);
            properties.insert(QStringLiteral("pageName"), route.page);
        }
        // Without an argument the property is left out, so the page keeps its own initial value.
        if (route.argument.isValid())
            properties.insert(QStringLiteral("routeArgument"), route.argument);
    }
    return show(operation, route.url, properties, route.name);
}

QQuickItem *Router::show(Operation operation, const QUrl &url, const QVariantMap &properties, const QString &routeName)
{
    if (!_root)
        return nullptr;
    const char *function = operation == Operation::Push ? "pushPage"
        : operation == Operation::Replace               ? "replacePage"
                                                        : "clearAndPushPage";
    QVariant result;
    QMetaObject::invokeMethod(_root, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, url),
                              Q_ARG(QVariant, properties));
    auto *item = result.value<QQuickItem *>();
    if (item)
        item->setProperty(kRouteNameProperty, routeName);
    // The root's own signal may fire before the name is set, and a replace can leave the depth as
    // it was, so readers of currentRouteName need this one.
    emit stackChanged();
    return item;
}

bool Router::pop()
{
    if (!_root || depth() <= 1)
        return false;
    QMetaObject::invokeMethod(_root, "popPage");
    emit stackChanged();
    return true;
}

void Router::popUntil(const QString &name)
{
    if (!_root)
        return;
    const int count = depth();
    int target = 0;
    // Searched from the top, so the nearest of several pages with the same name wins. With home,
    // exam, result on the stack, "exam" gives target 1 and closes result; "result" gives 2, the
    // top, and closes nothing; an unknown name leaves 0.
    for (int i = count - 1; i >= 0; --i) {
        if (routeNameOf(itemAt(i)) == name) {
            target = i;
            break;
        }
    }
    if (target >= count - 1)
        return;
    QMetaObject::invokeMethod(_root, "popToIndex", Q_ARG(QVariant, target));
    emit stackChanged();
}

void Router::popToFirst()
{
    if (!_root || depth() <= 1)
        return;
    QMetaObject::invokeMethod(_root, "popToIndex", Q_ARG(QVariant, 0));
    emit stackChanged();
}

QString Router::currentRouteName() const
{
    return routeNameOf(currentItem());
}

int Router::depth() const
{
    return _root ? _root->property("stackDepth").toInt() : 0;
}

QStringList Router::routeNames() const
{
    QStringList names;
    for (int i = 0, count = depth(); i < count; ++i)
        names << routeNameOf(itemAt(i));
    return names;
}

QQuickItem *Router::currentItem() const
{
    const int count = depth();
    return count > 0 ? itemAt(count - 1) : nullptr;
}

QQuickItem *Router::itemAt(int index) const
{
    if (!_root)
        return nullptr;
    QVariant result;
    QMetaObject::invokeMethod(_root, "pageAt", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, index));
    return result.value<QQuickItem *>();
}

QString Router::routeNameOf(const QObject *page)
{
    return page ? page->property(kRouteNameProperty).toString() : QString();
}
