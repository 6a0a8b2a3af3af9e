#pragma once

// What the tests of the progress pages share about the program's root view: its page stack
// without transitions, the page on top of the router and the argument that page was opened with.

#include "qml_view.h"

#include "core/routes/router.h"

#include <QMetaType>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QTest>
#include <QVariant>

#include <optional>

// Pages pushed on the root's stack are in place at once.
inline void withoutPageTransitions(QmlView &root)
{
    QObject *stack = root.find(QStringLiteral("appStack"));
    QVERIFY(stack);
    QQmlExpression clear(qmlContext(stack), stack,
                         QStringLiteral("pushEnter = null; pushExit = null; popEnter = null; popExit = null;"
                                        " replaceEnter = null; replaceExit = null"));
    clear.evaluate();
    QVERIFY2(!clear.hasError(), qPrintable(clear.error().toString()));
}

// The page on top of the router's stack.
inline QQuickItem *topPage()
{
    return Router::instance().currentItem();
}

// The argument of the page on top of the router's stack, when it is of type T.
template <typename T>
std::optional<T> topArgument()
{
    const QVariant argument = Router::instance().currentItem()->property("routeArgument");
    if (argument.metaType() != QMetaType::fromType<T>())
        return std::nullopt;
    return *static_cast<const T *>(argument.constData());
}
