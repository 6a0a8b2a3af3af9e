#pragma once

#include "stand_in_server.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QStringList>
#include <QTest>

#include <memory>

// The pictures (paths ending in ".png") the server was asked for by the views of the engine, once
// they were laid out: a marker picture is asked for after them, and once it has reached the
// server any picture the views had asked for would have too. The marker ("/marker.png", which the
// server must answer with a picture) comes last; a failure is recorded when it does not load.
inline QStringList picturesFetched(QQmlEngine &engine, const StandInServer &server)
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nImage { cache: false }", QUrl());
    std::unique_ptr<QObject> marker(component.create());
    if (!marker)
        return { component.errorString() };
    marker->setProperty("source", server.url(QStringLiteral("/marker.png")));
    if (!QTest::qWaitFor([&] { return marker->property("status").toInt() == 1; }))
        return { QStringLiteral("the marker picture did not load") };
    QStringList paths;
    for (const StandInServer::Request &request : server.requests()) {
        if (request.path.endsWith(QLatin1String(".png")))
            paths.append(request.path);
    }
    return paths;
}
