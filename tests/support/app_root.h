#pragma once

#include "qml_view.h"

#include <QDebug>
#include <QQmlContext>
#include <QQmlExpression>
#include <QSize>

#include <memory>

// The program's root view loaded into the view with the given first route ("" for none); false
// when it did not load, and view.errors() says why.
inline bool loadAppRoot(QmlView &view, const QString &initialRoute)
{
    return view.load(QStringLiteral("qrc:/BrightPath/Core/routes/AppRoot.qml"),
                     { { QStringLiteral("initialRoute"), initialRoute } });
}

// The program's root view with the first route it names itself.
inline bool loadAppRoot(QmlView &view)
{
    return view.load(QStringLiteral("qrc:/BrightPath/Core/routes/AppRoot.qml"));
}

// The program's root view with its page stack and dialog host, without page transitions (a pushed
// page is in place at once), and no first page. A view that did not load logs its errors and has
// no root item.
inline std::unique_ptr<QmlView> openAppRoot(QSize size = QSize(1280, 720))
{
    auto view = std::make_unique<QmlView>();
    view->window().resize(size);
    if (!loadAppRoot(*view, QString())) {
        qWarning().noquote() << view->errors();
        return view;
    }
    QObject *stack = view->find(QStringLiteral("appStack"));
    QQmlExpression clear(qmlContext(stack), stack,
                         QStringLiteral("pushEnter = null; pushExit = null; popEnter = null; popExit = null;"
                                        " replaceEnter = null; replaceExit = null"));
    clear.evaluate();
    if (clear.hasError())
        qWarning().noquote() << clear.error().toString();
    return view;
}
