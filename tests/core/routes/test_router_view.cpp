#include "core/routes/route_generator.h"
#include "core/routes/router.h"
#include "core/theme/app_theme.h"
#include "qml_view.h"

#include <QDir>
#include <QQuickItem>
#include <QTest>

// The root view with its page stack, driven by route name.
class TestRouterView : public QObject
{
    Q_OBJECT

    static QString text(QmlView &view, const char *name)
    {
        QObject *item = view.find(QString::fromLatin1(name));
        return item ? item->property("text").toString() : QString();
    }

    std::unique_ptr<QmlView> openRoot()
    {
        auto view = std::make_unique<QmlView>();
        if (!view->load(QStringLiteral("qrc:/BrightPath/Core/routes/AppRoot.qml"), { { QStringLiteral("initialRoute"), QString() } }))
            qWarning().noquote() << view->errors();
        return view;
    }

private slots:
    void unknownRouteShowsTheErrorPage()
    {
        auto view = openRoot();
        Router *router = Router::instance();
        QVERIFY(router->isAttached());
        QQuickItem *page = router->push(QStringLiteral("/no-such-page"), 7);
        QVERIFY(page);
        QCOMPARE(page->objectName(), QStringLiteral("routeErrorPage"));
        QCOMPARE(router->currentRouteName(), QStringLiteral("/no-such-page"));
        QTRY_COMPARE(text(*view, "routeErrorText"),
                     QStringLiteral("Error displaying page.\n\nRoute: /no-such-page\nUnknown route: /no-such-page"));
        QCOMPARE(text(*view, "routeErrorTitle"), QStringLiteral("Error Page"));
    }

    void wrongArgumentShowsTheErrorPage()
    {
        auto view = openRoot();
        QQuickItem *page = Router::instance()->push(QStringLiteral("/exam-page"));
        QVERIFY(page);
        QCOMPARE(page->property("message").toString(),
                 QStringLiteral("Invalid arguments for /exam-page. Expected ExamPageDto but received null."));
    }

    void placeholderCarriesItsRouteAndArgument()
    {
        auto view = openRoot();
        QQuickItem *page = Router::instance()->push(QStringLiteral("/home"), 1);
        QVERIFY(page);
        QCOMPARE(page->objectName(), QStringLiteral("placeholderPage"));
        QCOMPARE(page->property("pageName").toString(), QStringLiteral("HomePage"));
        QCOMPARE(page->property("routeArgument").toInt(), 1);
        QQuickItem *feedback = Router::instance()->push(QStringLiteral("/feedback-page"));
        QCOMPARE(feedback->property("pageName").toString(), QStringLiteral("FeedbackPage"));
        QVERIFY(!feedback->property("routeArgument").isValid());
    }

    void stackOperationsKeepRouteNames()
    {
        auto view = openRoot();
        Router *router = Router::instance();
        router->push(QStringLiteral("/home"));
        router->push(QStringLiteral("/games"));
        router->push(QStringLiteral("/maths-sprint-intro"));
        router->push(QStringLiteral("/about-page"));
        QCOMPARE(router->routeNames(), (QStringList { "/home", "/games", "/maths-sprint-intro", "/about-page" }));

        router->popUntil(QStringLiteral("/games"));
        QTRY_COMPARE(router->currentRouteName(), QStringLiteral("/games"));
        QCOMPARE(router->depth(), 2);

        router->replace(QStringLiteral("/word-challenge"));
        QCOMPARE(router->routeNames(), (QStringList { "/home", "/word-challenge" }));

        QVERIFY(router->pop());
        QCOMPARE(router->routeNames(), QStringList { "/home" });
        QVERIFY(!router->pop()); // the last page stays

        router->push(QStringLiteral("/streak"));
        router->clearAndPush(QStringLiteral("list-challenge-events"));
        QCOMPARE(router->routeNames(), QStringList { "list-challenge-events" });

        // No page of that name: every page but the first closes.
        router->push(QStringLiteral("/streak"));
        router->push(QStringLiteral("/about-page"));
        router->popUntil(QStringLiteral("/games"));
        QCOMPARE(router->routeNames(), QStringList { "list-challenge-events" });
    }

    void directPagesCarryTheirName()
    {
        auto view = openRoot();
        Router *router = Router::instance();
        router->push(QStringLiteral("/home"));
        QQuickItem *page = router->pushPage(RouteGenerator::placeholderUrl(), { { QStringLiteral("pageName"), QStringLiteral("PackagePicker") } },
                                            QStringLiteral("package-picker"));
        QVERIFY(page);
        QCOMPARE(router->currentRouteName(), QStringLiteral("package-picker"));
    }

    // Pictures of a placeholder page in the desktop frame, light and dark, when BP_SCREENSHOT_DIR
    // names a folder (run under Xvfb for faithful Material backgrounds).
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("BP_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("BP_SCREENSHOT_DIR not set");
        QDir().mkpath(folder);
        for (const char *mode : { "light", "dark" }) {
            Theme::instance()->setModeName(QString::fromLatin1(mode));
            auto view = openRoot();
            view->window().resize(1280, 720);
            Router::instance()->push(QStringLiteral("/home"));
            Router::instance()->push(QStringLiteral("/study-coach"));
            QTest::qWait(600);
            QVERIFY(view->grab(folder + QStringLiteral("/placeholder_desktop_") + QLatin1String(mode) + QStringLiteral(".png")));
            view->window().resize(420, 760);
            view->root()->setSize(QSizeF(420, 760));
            QTest::qWait(300);
            QVERIFY(view->grab(folder + QStringLiteral("/placeholder_narrow_") + QLatin1String(mode) + QStringLiteral(".png")));
        }
        Theme::instance()->setModeName(QStringLiteral("light"));
    }
};

QTEST_MAIN(TestRouterView)
#include "test_router_view.moc"
