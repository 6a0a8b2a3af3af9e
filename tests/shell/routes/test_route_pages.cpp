#include "core/routes/route_generator.h"
#include "test_registry.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

// Every page file that the route table names is in the program and compiles. (This binary imports
// the QML modules of the subsystems that have pages; a route naming a page of another module
// needs that module imported here too.)
class TestRoutePages : public QObject
{
    Q_OBJECT

private slots:
    void everyNamedPageFileLoads_data()
    {
        QTest::addColumn<QUrl>("url");
        int named = 0;
        for (const RouteEntry &route : RouteGenerator::routes()) {
            if (route.module.isEmpty()) {
                QVERIFY2(route.file.isEmpty(), qPrintable(route.name));
                continue;
            }
            QVERIFY2(route.module.startsWith(QStringLiteral("BrightPath.")), qPrintable(route.name));
            QVERIFY2(route.file.endsWith(QStringLiteral(".qml")), qPrintable(route.name));
            QTest::newRow(qPrintable(route.name)) << route.fileUrl();
            ++named;
        }
        QVERIFY(named > 0);
        QTest::newRow("placeholder page") << RouteGenerator::placeholderUrl();
        QTest::newRow("route error page") << RouteGenerator::errorPageUrl();
    }

    void everyNamedPageFileLoads()
    {
        QFETCH(QUrl, url);
        QCOMPARE(url.scheme(), QStringLiteral("qrc"));
        QVERIFY2(QFile::exists(QLatin1Char(':') + url.path()), qPrintable(url.toString()));
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine, url);
        QTRY_VERIFY(!component.isLoading());
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    }

    void theRouteShowsTheFileItsEntryNames()
    {
        RouteGenerator::resetPages();
        const RouteEntry *splash = RouteGenerator::find(QStringLiteral("/"));
        QCOMPARE(splash->fileUrl(), QUrl(QStringLiteral("qrc:/BrightPath/Shell/home/SplashScreenPage.qml")));
        QCOMPARE(RouteGenerator::generateRoute(QStringLiteral("/")).url, splash->fileUrl());
        // Every route of the table has its page now; a route that loses its file would show the
        // placeholder to the learner.
        for (const RouteEntry &route : RouteGenerator::routes())
            QVERIFY2(!route.fileUrl().isEmpty(), qPrintable(route.name));
    }
};

BP_TEST_MAIN(TestRoutePages)
#include "test_route_pages.moc"
