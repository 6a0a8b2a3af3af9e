#include "screenshots.h"
#include "app_root.h"
#include "core/routes/route_generator.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/util/helpers.h"
#include "model/packages/package.h"
#include "model/packages/package_setting.h"
#include "core/theme/app_theme.h"
#include "qml_view.h"
#include "test_registry.h"
#include "test_routes.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QMetaMethod>
#include <QTest>

// The root view with its page stack, driven by route name.
class TestRouterView : public QObject
{
    Q_OBJECT

    std::optional<TestRoutes> _standIns;

    // A missing item gives an empty string, so a lookup that fails shows up as a failed text
    // comparison and not as a null access.
    static QString text(QmlView &view, const char *name)
    {
        QObject *item = view.find(QString::fromLatin1(name));
        return item ? item->property("text").toString() : QString();
    }

    // Returns a root whose stack is still empty, which the tests rely on when they compare whole
    // route lists. The caller must keep the returned view for as long as it uses the pages,
    // because they live inside it.
    std::unique_ptr<QmlView> openRoot()
    {
        auto view = std::make_unique<QmlView>();
        // A failed load is only logged here. Callers notice it through their own checks, such as
        // the one on the page that push() returns.
        if (!loadAppRoot(*view, QString()))
            qWarning().noquote() << view->errors();
        return view;
    }

private slots:
    void initTestCase()
    {
        // The router is under test here, not the pages: the routes it pushes show the placeholder
        // page (the folder's program holds the pages of every layer).
        _standIns.emplace(QStringList { QStringLiteral("/"), QStringLiteral("/home"),
                                        QStringLiteral("/question-search-page"), QStringLiteral("/feedback-page"),
                                        QStringLiteral("/select-theory-exam-course-page"),
                                        QStringLiteral("/study-coach"), QStringLiteral("/user-details-page") });
    }

    // Without an active package and its setting the picker goes on top of the current page, but
    // takes the place of the splash page or the first-run details form (a finished start-up page
    // below it would be a dead end behind its back arrow); with both, home is the only page.
    void goToHomePageFollowsTheActivePackage_data()
    {
        // The stack column lists the pages to open first, bottom page first; the routes column is
        // the complete stack expected afterwards.
        QTest::addColumn<bool>("package");
        QTest::addColumn<bool>("setting");
        QTest::addColumn<QStringList>("stack");
        QTest::addColumn<QStringList>("routes");
        const QString picker = QStringLiteral("/select-package-page");
        // The current page is /about-page, so the splash page underneath does not count as current
        // and the picker is added on top.
        const QStringList aboutOverSplash { "/", "/about-page" };
        QTest::newRow("nothing active") << false << false << aboutOverSplash
                                        << QStringList { "/", "/about-page", picker };
        // A package alone is treated like no package at all: both parts are needed to reach home.
        QTest::newRow("package without setting")
            << true << false << aboutOverSplash << QStringList { "/", "/about-page", picker };
        QTest::newRow("package and setting") << true << true << aboutOverSplash << QStringList { "/home" };
        // Here the splash page is the current one, so the picker replaces it and the stack stays
        // one page deep.
        QTest::newRow("nothing active, on the splash page")
            << false << false << QStringList { "/" } << QStringList { picker };
        QTest::newRow("package without setting, on the splash page")
            << true << false << QStringList { "/" } << QStringList { picker };
        QTest::newRow("nothing active, on the first-run form")
            << false << false << QStringList { "/user-details-page" } << QStringList { picker };
        // Home clears the stack, whatever the current page was.
        QTest::newRow("package and setting, on the splash page")
            << true << true << QStringList { "/" } << QStringList { "/home" };
    }

    void goToHomePageFollowsTheActivePackage()
    {
        QFETCH(bool, package);
        QFETCH(bool, setting);
        QFETCH(QStringList, stack);
        QFETCH(QStringList, routes);
        AppState appState;
        // Each row works on a fresh AppState, so a package set by one row is not seen by the next.
        AppState::setInstance(&appState);
        if (package)
            appState.package = std::make_shared<Package>();
        if (setting)
            appState.packageSetting = std::make_shared<PackageSetting>(1);
        auto view = openRoot();
        // Pushed in list order, so the last name becomes the current page that goToHomePage()
        // looks at.
        for (const QString &route : stack)
            Router::instance().push(route);
        Helpers::goToHomePage();
        // Compares the whole stack and not just the top, since a start-up page left underneath is
        // what the rows guard against.
        QCOMPARE(Router::instance().routeNames(), routes);
        // The shared pointer refers to a local object, so it is cleared before that object goes
        // away.
        AppState::setInstance(nullptr);
    }

    // Pushing an unknown name does not fail: it returns a real page, which is the error page.
    void unknownRouteShowsTheErrorPage()
    {
        auto view = openRoot();
        Router *router = &Router::instance();
        // Loading the root is what connects the shared Router to a page stack.
        QVERIFY(router->isAttached());
        // The 7 is an argument nobody asked for; the text checked below must not mention it.
        QQuickItem *page = router->push(QStringLiteral("/no-such-page"), 7);
        QVERIFY(page);
        QCOMPARE(page->objectName(), QStringLiteral("routeErrorPage"));
        // The stack entry keeps the requested name, not a name of the error page.
        QCOMPARE(router->currentRouteName(), QStringLiteral("/no-such-page"));
        // Retries while events are processed, as the label may not be found at once after the
        // push. When it matches, the page is in place and the title can be compared directly.
        QTRY_COMPARE(text(*view, "routeErrorText"),
                     QStringLiteral("Error displaying page.\n\nRoute: /no-such-page\nUnknown route: /no-such-page"));
        QCOMPARE(text(*view, "routeErrorTitle"), QStringLiteral("Error Page"));
    }

    // The route is known but its required argument is left out. The message is read from the
    // page's own property, so there is no label to wait for.
    void wrongArgumentShowsTheErrorPage()
    {
        auto view = openRoot();
        QQuickItem *page = Router::instance().push(QStringLiteral("/exam-page"));
        QVERIFY(page);
        QCOMPARE(page->property("message").toString(),
                 QStringLiteral("Invalid arguments for /exam-page. Expected ExamPageDto but received null."));
    }

    void placeholderCarriesItsRouteAndArgument()
    {
        auto view = openRoot();
        QQuickItem *page = Router::instance().push(QStringLiteral("/home"), 1);
        QVERIFY(page);
        QCOMPARE(page->objectName(), QStringLiteral("placeholderPage"));
        // The placeholder shows the page name from the route table, not the route name that was
        // pushed.
        QCOMPARE(page->property("pageName").toString(), QStringLiteral("HomePage"));
        QCOMPARE(page->property("routeArgument").toInt(), 1);
        QQuickItem *feedback = Router::instance().push(QStringLiteral("/feedback-page"));
        QCOMPARE(feedback->property("pageName").toString(), QStringLiteral("FeedbackPage"));
        // With no argument given the property holds an invalid variant; a null or a zero would
        // look like a value.
        QVERIFY(!feedback->property("routeArgument").isValid());
    }

    // Values pushed from QML itself, where every number is a double.
    void argumentsPushedFromQml_data()
    {
        // The call is JavaScript source. The message column is compared for error pages only, the
        // argument column for the others.
        QTest::addColumn<QString>("call");      // evaluated in the root view's QML context
        QTest::addColumn<QString>("page");      // the page's objectName
        QTest::addColumn<QVariant>("argument"); // what the page received
        QTest::addColumn<QString>("message");   // the error page's message

        const QVariant none;
        // Math.round(1.6) is 2, a JavaScript number, which must pass as an int.
        QTest::newRow("Math.round to an optional int") << "Router.push('/home', Math.round(1.6))"
                                                       << "placeholderPage" << QVariant(2) << "";
        QTest::newRow("Number of a text to a required int")
            << "Router.push('/select-theory-exam-course-page', Number('3'))"
            << "placeholderPage" << QVariant(3) << "";
        QTest::newRow("integer literal") << "Router.push('/select-theory-exam-course-page', 5)"
                                         << "placeholderPage" << QVariant(5) << "";
        QTest::newRow("arithmetic giving a whole number") << "Router.push('/home', 0.5 * 4)"
                                                          << "placeholderPage" << QVariant(2) << "";
        QTest::newRow("negative whole number") << "Router.push('/home', -1)"
                                               << "placeholderPage" << QVariant(-1) << "";
        // JavaScript null and undefined both count as no argument, so an optional argument may be
        // given as either.
        QTest::newRow("null") << "Router.push('/home', null)"
                              << "placeholderPage" << none << "";
        QTest::newRow("undefined") << "Router.push('/home', undefined)"
                                   << "placeholderPage" << none << "";
        QTest::newRow("a half stays a double")
            << "Router.push('/home', 2.5)"
            << "routeErrorPage" << none << "Invalid arguments for /home. Expected int or null but received double.";
        // 4294967296 is 2 to the power of 32. A plain cut to 32 bits would give 0, so it has to be
        // refused rather than narrowed.
        QTest::newRow("beyond the int range")
            << "Router.push('/select-exam-course-page', 4294967296)"
            << "routeErrorPage" << none
            << "Invalid arguments for /select-exam-course-page. Expected int but received double.";
        // Number('three') is NaN, which is still of type double, hence the wording of the message.
        QTest::newRow("not a number")
            << "Router.push('/select-exam-course-page', Number('three'))"
            << "routeErrorPage" << none
            << "Invalid arguments for /select-exam-course-page. Expected int but received double.";
        QTest::newRow("a text") << "Router.push('/home', '1')"
                                << "routeErrorPage" << none
                                << "Invalid arguments for /home. Expected int or null but received String.";
        // Math.round(0.2) is 0, and zero is a value like any other, so a route without argument
        // refuses it.
        QTest::newRow("a whole number to a route without argument")
            << "Router.push('/streak', Math.round(0.2))"
            << "routeErrorPage" << none << "Invalid arguments for /streak. Expected no arguments but received int.";
    }

    // Evaluates the call as QML code of the root view would, then checks the page it returned
    // against the row.
    void argumentsPushedFromQml()
    {
        QFETCH(QString, call);
        QFETCH(QString, page);
        QFETCH(QVariant, argument);
        QFETCH(QString, message);

        auto view = openRoot();
        QVERIFY(view->root());
        // The root's own context and scope let the name Router resolve as it does inside the
        // view's QML.
        QQmlExpression expression(qmlContext(view->root()), view->root(), call);
        const QVariant result = expression.evaluate();
        // Reports a script error by its own text; otherwise it would appear below only as a
        // missing page.
        QVERIFY2(!expression.hasError(), qPrintable(expression.error().toString()));
        auto *shown = result.value<QQuickItem *>();
        QVERIFY(shown);
        // The item returned to QML must be the page now on top, not merely some page.
        QCOMPARE(shown, Router::instance().currentItem());
        QCOMPARE(shown->objectName(), page);
        if (page == QLatin1String("routeErrorPage")) {
            QCOMPARE(shown->property("message").toString(), message);
        } else {
            const QVariant received = shown->property("routeArgument");
            // Validity is compared first because an invalid variant converts to 0 and could pass
            // for a real zero.
            QCOMPARE(received.isValid(), argument.isValid());
            // Both sides are read as double, so this compares the number and not the type it is
            // stored in.
            if (argument.isValid())
                QCOMPARE(received.toDouble(), argument.toDouble());
        }
    }

    // Each step builds on the stack left by the one before, so the order of the operations
    // matters.
    void stackOperationsKeepRouteNames()
    {
        auto view = openRoot();
        Router *router = &Router::instance();
        router->push(QStringLiteral("/home"));
        router->push(QStringLiteral("/games"));
        router->push(QStringLiteral("/maths-sprint-intro"));
        router->push(QStringLiteral("/about-page"));
        // The extra parentheses keep the commas of the list from splitting the macro's arguments;
        // lists with one entry do without.
        QCOMPARE(router->routeNames(), (QStringList { "/home", "/games", "/maths-sprint-intro", "/about-page" }));

        // The named page itself stays: the two pages above /games close and two remain.
        router->popUntil(QStringLiteral("/games"));
        QTRY_COMPARE(router->currentRouteName(), QStringLiteral("/games"));
        QCOMPARE(router->depth(), 2);

        // Only the top entry is swapped, so the depth stays at 2 and /home is still below.
        router->replace(QStringLiteral("/about-page"));
        QCOMPARE(router->routeNames(), (QStringList { "/home", "/about-page" }));

        QVERIFY(router->pop());
        QCOMPARE(router->routeNames(), QStringList { "/home" });
        QVERIFY(!router->pop()); // the last page stays

        router->push(QStringLiteral("/streak"));
        // Both earlier entries go, and the new page becomes the bottom of the stack.
        router->clearAndPush(QStringLiteral("list-challenge-events"));
        QCOMPARE(router->routeNames(), QStringList { "list-challenge-events" });

        // No page of that name: every page but the first closes.
        router->push(QStringLiteral("/streak"));
        router->push(QStringLiteral("/about-page"));
        router->popUntil(QStringLiteral("/games"));
        QCOMPARE(router->routeNames(), QStringList { "list-challenge-events" });
    }

    // QML opens pages by route name only: nothing of the router that QML reaches takes a view's
    // file.
    void qmlOpensPagesByRouteNameOnly()
    {
        // The static description is enough, so no view has to be opened here.
        const QMetaObject &router = Router::staticMetaObject;
        // Starting at the offset skips what is inherited from QObject. What remains are the
        // Router's own signals, slots and invokable methods, the part that QML can reach.
        for (int i = router.methodOffset(); i < router.methodCount(); ++i) {
            const QMetaMethod method = router.method(i);
            // A method with a QUrl parameter fails the test, and its signature is printed to show
            // which one.
            for (int p = 0; p < method.parameterCount(); ++p)
                QVERIFY2(method.parameterMetaType(p) != QMetaType::fromType<QUrl>(),
                         method.methodSignature().constData());
        }
    }

    void directPagesCarryTheirName()
    {
        auto view = openRoot();
        Router *router = &Router::instance();
        router->push(QStringLiteral("/home"));
        // Adds a route that the regular table is not asked for elsewhere in these tests. The
        // object must outlive the push below, because its route is there only while it exists.
        const TestRoutes routes(
            {}, { TestRoutes::placeholder(QStringLiteral("package-picker"), QStringLiteral("PackagePicker")) });
        QQuickItem *page = router->push(QStringLiteral("package-picker"));
        QVERIFY(page);
        QCOMPARE(page->property("pageName").toString(), QStringLiteral("PackagePicker"));
        // The name stays with the stack entry as it was pushed, without a slash.
        QCOMPARE(router->currentRouteName(), QStringLiteral("package-picker"));
    }

    // Pictures of a placeholder page in the desktop frame, light and dark, when BP_SCREENSHOT_DIR
    // names a folder (run under Xvfb for faithful Material backgrounds).
    void screenshots()
    {
        // Skipped unless pictures are asked for, so ordinary runs write no files.
        if (!screenshots::wanted())
            QSKIP("BP_SCREENSHOT_DIR not set");
        for (const char *mode : { "light", "dark" }) {
            // The mode is set before the root is loaded, and each mode gets a root of its own.
            Theme::instance().setModeName(QString::fromLatin1(mode));
            auto view = openRoot();
            view->window().resize(1280, 720);
            Router::instance().push(QStringLiteral("/home"));
            // A second page on top of home, so the picture shows a page that has another one below
            // it.
            Router::instance().push(QStringLiteral("/study-coach"));
            // Both the frame and the current page must come to rest, or the picture could catch a
            // transition halfway.
            QVERIFY(waitSettled(view->root()));
            QVERIFY(waitSettled(Router::instance().currentItem()));
            // The mode ends the file name, as in placeholder_desktop_light.png, so the two passes
            // do not overwrite each other.
            QVERIFY(view->grab(screenshots::path(QStringLiteral("placeholder_desktop_") + QLatin1String(mode)
                                                 + QStringLiteral(".png"))));
            // The window and the root item get the same size, so the same page is laid out again
            // at the narrow width; then both waits are repeated before the second picture.
            view->window().resize(420, 760);
            view->root()->setSize(QSizeF(420, 760));
            QVERIFY(waitSettled(view->root()));
            QVERIFY(waitSettled(Router::instance().currentItem()));
            QVERIFY(view->grab(screenshots::path(QStringLiteral("placeholder_narrow_") + QLatin1String(mode)
                                                 + QStringLiteral(".png"))));
        }
        // Theme is shared, so light mode is set again after the dark pass.
        Theme::instance().setModeName(QStringLiteral("light"));
    }
};

// The moc output follows because the test class, with its slots, is defined in this source file.
BP_TEST_MAIN(TestRouterView)
#include "test_router_view.moc"
