// Exam links: which links are exam links, and when the link service shows the launch page (the
// root navigator holding a named page that is neither the splash page nor the profile form, no
// exam being answered, one page per reference within 10 seconds, only the newest waiting link).
#include "app_root.h"
#include "exam_test_fixture.h"
#include "fake_time.h"
#include "qml_view.h"
#include "stand_in_server.h"
#include "test_registry.h"
#include "test_routes.h"

#include "core/init/app_settings.h"
#include "core/platform/host_channel.h"
#include "core/routes/route_generator.h"
#include "core/routes/router.h"
#include "exam/links/exam_deep_link.h"
#include "exam/links/exam_deep_link_service.h"
#include "exam/session/exam_controller.h"

#include <QQmlExpression>
#include <QQuickItem>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Written in lower case; initTestCase() makes it the configured web host, and the web rows of
// parse_data() are built from it.
const QString webHost = QStringLiteral("exams.brightpath.test");

// Cycles through 11 allowed characters. For 128 that is eleven full rounds and 7 more, so every
// allowed kind of character occurs and only the length separates the 128 row from the 129 row.
QString longReference(int length)
{
    const QString alphabet = QStringLiteral("abcXYZ019_-");
    QString out;
    for (int i = 0; i < length; ++i)
        out += alphabet.at(i % alphabet.size());
    return out;
}

}

// parse() checks the parser alone. The other cases put a real root stack under the Router, hand
// links to a service and advance fake time by 400 ms, after which a link that may be delivered
// must have its page.
class TestLinks : public QObject
{
    Q_OBJECT

    std::unique_ptr<QmlView> view;
    // Lives from initTestCase() to cleanupTestCase(), while the view is rebuilt for each case that
    // needs one.
    std::unique_ptr<StandInServer> server;

    // The root stack with a first page of the given route name.
    void openRoot(const QString &firstRoute)
    {
        view = std::make_unique<QmlView>();
        view->window().resize(1280, 720);
        QVERIFY2(loadAppRoot(*view, QString()), qPrintable(view->errors()));
        QObject *stack = view->find(QStringLiteral("appStack"));
        // Without transitions a push or replace completes at once, so the stack can be read
        // straight after fake time moves. The stack is both context and scope object, which lets
        // the bare property names resolve to it.
        QQmlExpression clear(qmlContext(stack), stack,
                             QStringLiteral("pushEnter = null; pushExit = null; popEnter = null; popExit = null;"
                                            " replaceEnter = null; replaceExit = null"));
        clear.evaluate();
        const TestRoutes routes({}, { TestRoutes::standIn(firstRoute) });
        Router::instance().push(firstRoute);
    }
    // The references of the launch pages on the stack, bottom to top.
    static QStringList launchPages()
    {
        // Each launch page is first entered as the word "page"; only the one on top can be read
        // through currentItem(). Two pages for R1 therefore give "page", "R1", which is why cases
        // with several pages compare the size.
        QStringList out;
        const QStringList names = Router::instance().routeNames();
        for (int i = 0; i < names.size(); ++i) {
            if (names[i] == ExamDeepLinkService::routeName)
                out << QStringLiteral("page");
        }
        // The last entry belongs to the top of the stack only if the current route is the launch
        // page; otherwise it keeps its placeholder.
        if (!out.isEmpty() && Router::instance().currentRouteName() == ExamDeepLinkService::routeName)
            out.last() = Router::instance().currentItem()->property("reference").toString();
        return out;
    }
    static QUrl link(const QString &reference) { return QUrl(QStringLiteral("tutorella://exam/") + reference); }

    // The stack's pages go later than the view (deferred): let them go now, before the next case.
    void closeView()
    {
        view.reset();
        // The null receiver means objects of all kinds, but only their deferred deletions are
        // carried out; other posted events stay queued.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void initTestCase()
    {
        AppSettings::applyArguments({ QStringLiteral("--main-web-host"), webHost });
        // The launch pages that open ask this server, which knows no exam.
        server = std::make_unique<StandInServer>();
        QVERIFY(server->start());
        // The address is read after start(), when the server is listening.
        AppSettings::applyArguments({ QStringLiteral("--main-server"), server->url(QStringLiteral("/")).toString() });
    }
    void cleanupTestCase()
    {
        // The overrides outlive this class unless reset, and would go on naming a server that is
        // about to stop.
        AppSettings::resetServerOverrides();
        server.reset();
    }
    // Qt Test calls this after every data row too; for parse(), which opens no view, the reset
    // does nothing.
    void cleanup() { closeView(); }

    void parse_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("reference"); // "" when it is not an exam link
        const QString R = QStringLiteral("Mock_2026-A");
        const QString web = QStringLiteral("https://") + webHost;
        QTest::newRow("web path") << web + "/deeplink/exam/" + R << R;
        // The fixed path words match in any case, while the reference keeps its own capitals.
        QTest::newRow("web path, any letter case, trailing slash") << web + "/DeepLink/EXAM/" + R + "/" << R;
        QTest::newRow("web host in capitals") << "https://EXAMS.BrightPath.TEST/deeplink/exam/" + R << R;
        QTest::newRow("web query") << web + "/deeplink/exam?reference=" + R << R;
        QTest::newRow("web, empty segments") << web + "//deeplink//exam/" + R << R;
        QTest::newRow("web, the path wins over the query") << web + "/deeplink/exam/" + R + "?reference=Other" << R;
        // A web path must end at the reference, unlike a scheme link, where later segments are
        // ignored.
        QTest::newRow("web, extra segment") << web + "/deeplink/exam/" + R + "/extra"
                                            << "";
        QTest::newRow("web, no deeplink segment") << web + "/exam/" + R << "";
        QTest::newRow("web, no reference") << web + "/deeplink/exam"
                                           << "";
        // The query key is matched exactly, though the path words are not.
        QTest::newRow("web, query key in another case") << web + "/deeplink/exam?Reference=" + R << "";
        QTest::newRow("plain http") << "http://" + webHost + "/deeplink/exam/" + R << "";
        QTest::newRow("sub-domain of the web host") << "https://www." + webHost + "/deeplink/exam/" + R << "";
        QTest::newRow("another host") << "https://brightpath.test/deeplink/exam/" + R << "";
        QTest::newRow("scheme link") << "tutorella://exam/" + R << R;
        QTest::newRow("scheme link, first segment") << "tutorella://exam/" + R + "/anything" << R;
        QTest::newRow("scheme link, query") << "tutorella://exam?reference=" + R << R;
        // QUrl itself lowers the case of the scheme and host, so this row and the next reach the
        // parser in lower case.
        QTest::newRow("scheme link, host in capitals") << "tutorella://EXAM/" + R << R;
        QTest::newRow("scheme link, scheme in capitals") << "TUTORELLA://exam/" + R << R;
        QTest::newRow("scheme link, another host") << "tutorella://event/" + R << "";
        QTest::newRow("scheme link, nothing") << "tutorella://exam"
                                              << "";
        QTest::newRow("ab_C-9 kept as it is") << "tutorella://exam/ab_C-9"
                                              << "ab_C-9";
        QTest::newRow("dot refused") << "tutorella://exam/ab.c"
                                     << "";
        QTest::newRow("blank inside refused") << "tutorella://exam/ab%20c"
                                              << "";
        // Refused on either reading: as a separator it makes an extra segment, as a character it
        // is outside letters, digits, underscore and hyphen.
        QTest::newRow("encoded slash refused") << web + "/deeplink/exam/ab%2Fc"
                                               << "";
        // The %09 is a tab, so trimming covers more than spaces.
        QTest::newRow("blanks around trimmed") << "tutorella://exam/%20%20" + R + "%09" << R;
        QTest::newRow("blanks around trimmed, web query") << web + "/deeplink/exam?reference=%20" + R + "%20" << R;
        QTest::newRow("blank only refused") << "tutorella://exam?reference=%20%20"
                                            << "";
        QTest::newRow("empty query value refused") << "tutorella://exam?reference="
                                                   << "";
        // The longest reference accepted; one more character in the next row is refused, not cut
        // off.
        QTest::newRow("128 characters") << "tutorella://exam/" + longReference(128) << longReference(128);
        QTest::newRow("129 characters refused") << "tutorella://exam/" + longReference(129) << "";
        QTest::newRow("letters outside ASCII refused") << "tutorella://exam/caf%C3%A9"
                                                       << "";
    }
    void parse()
    {
        QFETCH(QString, link);
        QFETCH(QString, reference);
        const std::optional<ExamDeepLink> parsed = ExamDeepLink::tryParse(QUrl(link));
        // A refused link gives a null QString, which compares equal to the empty text in the
        // table.
        QCOMPARE(parsed ? parsed->reference : QString(), reference);
    }

    // One reference twice within 10 s gives one page; 10 s after its delivery, a second.
    void repeatedReference()
    {
        FakeClock clock;
        FakeTimerFactory timers(&clock);
        openRoot(QStringLiteral("/home"));
        ExamDeepLinkService service;
        service.attachNavigator(&Router::instance());

        service.receive(link(QStringLiteral("R1")));
        timers.advance(400ms);
        QCOMPARE(launchPages(), QStringList { QStringLiteral("R1") });

        // Now 9.4 s in, 9 s after the page opened, so the repeat below falls inside the window.
        timers.advance(9s);
        service.receive(link(QStringLiteral("R1")));
        timers.advance(400ms);
        QCOMPARE(int(launchPages().size()), 1);
        // The repeat was dropped rather than kept waiting; a kept one would open a page once the
        // window ended.
        QVERIFY(!service.pendingReference());

        // 0.4 + 9 + 0.4 + 0.6 makes 10.4 s, exactly 10 s after the delivery at 0.4 s: the window
        // no longer covers that instant.
        timers.advance(600ms); // 10 s after the delivery
        service.receive(link(QStringLiteral("R1")));
        timers.advance(400ms);
        QCOMPARE(int(launchPages().size()), 2);
    }

    // Before the navigator is attached links wait; only the newest is delivered, at the first tick.
    void waitingForTheNavigator()
    {
        FakeClock clock;
        FakeTimerFactory timers(&clock);
        openRoot(QStringLiteral("/home"));
        ExamDeepLinkService service;
        service.receive(link(QStringLiteral("R1")));
        service.receive(link(QStringLiteral("R1")));
        service.receive(link(QStringLiteral("R2")));
        // A link that is not an exam link must not push out the waiting R2.
        service.receive(QUrl(QStringLiteral("https://elsewhere.test/deeplink/exam/R3")));
        timers.advance(2s);
        QCOMPARE(launchPages(), QStringList());

        service.attachNavigator(&Router::instance());
        timers.advance(400ms);
        QCOMPARE(launchPages(), QStringList { QStringLiteral("R2") });
        // R1 was replaced, not queued behind R2, so more time brings no second page.
        timers.advance(2s);
        QCOMPARE(int(launchPages().size()), 1);
    }

    // The link stream: links that came before the service listened arrive first, in order.
    void linksFromTheHostStream()
    {
        FakeClock clock;
        FakeTimerFactory timers(&clock);
        openRoot(QStringLiteral("/home"));
        // Both links are handed over before any service exists, so the stream has to keep them.
        IncomingLinks::instance().deliver(QStringLiteral("tutorella://exam/FIRST"));
        IncomingLinks::instance().deliver(QStringLiteral("tutorella://exam/SECOND"));
        ExamDeepLinkService service;
        service.initialize();
        // A second call must be harmless.
        service.initialize();
        // Waits on the real event loop, since fake time does not move here. SECOND is left because
        // it replaced FIRST as the waiting link.
        QTRY_COMPARE(service.pendingReference().value_or(QString()), QStringLiteral("SECOND"));
        service.attachNavigator(&Router::instance());
        timers.advance(400ms);
        QCOMPARE(launchPages(), QStringList { QStringLiteral("SECOND") });
    }

    // A link waits on the splash page, on the profile form, on a page without a name or a step
    // inside a flow and while an exam is answered, and is delivered within one tick once that is
    // over.
    void heldUntilSafe_data()
    {
        // Holds either the route of the page opened first or, for the two exam rows, the way the
        // exam ends.
        QTest::addColumn<QString>("situation");
        QTest::newRow("splash page") << "/";
        QTest::newRow("learner-profile form") << "/user-details-page";
        QTest::newRow("step inside a flow") << "/select-guidance-options-page";
        QTest::newRow("package picker") << "/select-package-page";
        QTest::newRow("start-up error page") << "/startup-error-page";
        QTest::newRow("page pushed without a name") << "";
        QTest::newRow("exam being answered, then submitted") << "submitted";
        QTest::newRow("exam being answered, then left") << "left";
    }
    void heldUntilSafe()
    {
        QFETCH(QString, situation);
        // Its timers also drive the service's ticks below, so it is created before the service.
        examtest::ExamControllerRig rig;
        const bool inExam = situation == QLatin1String("submitted") || situation == QLatin1String("left");
        openRoot(inExam ? QStringLiteral("/exam-page") : situation);
        std::unique_ptr<ExamController> running;
        // start() is not called: an unsubmitted controller that merely exists is enough to hold
        // links.
        if (inExam)
            running = std::make_unique<ExamController>(examtest::exam({ examtest::subject(1, 3, 100) }));

        ExamDeepLinkService service;
        service.attachNavigator(&Router::instance());
        service.receive(link(QStringLiteral("HELD")));
        // Ten times the 400 ms that suffice for a free link, so a missing page means held and not
        // merely late.
        rig.timers.advance(4s);
        QCOMPARE(launchPages(), QStringList());
        QCOMPARE(service.pendingReference().value_or(QString()), QStringLiteral("HELD"));

        // In both exam rows the exam page stays on the stack. What releases the link is the
        // controller's state, either marked submitted while still alive or destroyed, and not a
        // change of route.
        if (situation == QLatin1String("submitted"))
            running->markSubmitted();
        else if (situation == QLatin1String("left"))
            running.reset();
        else {
            const TestRoutes routes({}, { TestRoutes::standIn(QStringLiteral("/home")) });
            Router::instance().clearAndPush(QStringLiteral("/home"));
        }
        rig.timers.advance(400ms);
        QCOMPARE(launchPages(), QStringList { QStringLiteral("HELD") });
    }

    // An exam shown for review is not being answered: links are not held by it.
    void reviewDoesNotHold()
    {
        examtest::ExamControllerRig rig;
        openRoot(QStringLiteral("/home"));
        // Alive and unsubmitted like the controller in heldUntilSafe(), but in review mode, which
        // is the difference under test.
        ExamController review(examtest::exam({ examtest::subject(1, 3, 100) }, 60, QStringLiteral("review")));
        ExamDeepLinkService service;
        service.attachNavigator(&Router::instance());
        service.receive(link(QStringLiteral("OPEN")));
        rig.timers.advance(400ms);
        QCOMPARE(launchPages(), QStringList { QStringLiteral("OPEN") });
    }
};

BP_TEST_MAIN(TestLinks)
#include "test_links.moc"
