// The Tutor tab's event code: what is sent, the busy Submit button, and what follows each answer
// of the main server (a stand-in on 127.0.0.1): the event's subject choice, or the reason why not.
#include "screenshots.h"
#include "app_root.h"
#include "exam_fixtures.h"
#include "exam_storage_fixture.h"
#include "exam_test_fixture.h"
#include "qml_items.h"
#include "qml_view.h"
#include "test_registry.h"
#include "test_routes.h"

#include "core/network/network_request.h"
#include "core/routes/route_generator.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/theme/app_theme.h"
#include "core/util/message_service.h"
#include "exam/links/tutor_exam_controller.h"
#include "model/packages/package.h"
#include "model/server/event.h"
#include "storage/database/exam_result_db.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

namespace {

// Used both to set the server's reply and to pick lookups out of the recorded requests.
const QString eventLookupPath = QStringLiteral("/api/events/show");

// An event with one paper of 20 questions that can be taken as it stands. The arguments are what
// the refusal rows vary: the exam content that ties it to a package, the number of subjects and
// the duration, where 0 makes the event unusable.
Json eventJson(qint64 id, qint64 examContentId, qint64 subjects = 1, qint64 duration = 30)
{
    Json course { { "id", 1 }, { "course_code", "English" }, { "exam_content_id", examContentId } };
    Json paper { { "id", 11 },
                 { "course_session_id", 101 },
                 { "num_of_questions", 20 },
                 { "topics", nullptr },
                 { "course_session",
                   Json { { "id", 101 }, { "course_id", 1 }, { "session", "2019" }, { "course", course } } } };
    return Json { { "id", id },
                  { "code", "ENG1" },
                  { "title", "English test" },
                  { "status", "active" },
                  { "num_of_subjects", subjects },
                  { "duration", duration },
                  { "show_result", false },
                  { "event_courses", Json::array({ paper }) },
                  { "exam_content_id", examContentId } };
}

// The delay holds the answer back, which gives a case time to look at the busy state or to leave
// the tab.
StandInServer::Reply eventReply(const Json &body, int status = 200, int delayMs = 0)
{
    StandInServer::Reply reply = StandInServer::Reply::json(QByteArray::fromStdString(body.dump()), status);
    reply.delayMs = delayMs;
    return reply;
}

}

class TestLinksTutor : public QObject
{
    Q_OBJECT

    std::unique_ptr<examtest::ExamStores> stores;
    std::optional<TestRoutes> routes;
    std::unique_ptr<QmlView> view;
    AppState appState;

    // In order of arrival, so the list tells both what was sent and how many lookups were made.
    QList<QByteArray> sentCodes() const
    {
        QList<QByteArray> out;
        for (const StandInServer::Request &request : stores->server.requests()) {
            if (request.path == eventLookupPath)
                out << QByteArray::fromStdString(
                    Json::parse(request.body.toStdString())["event_code"].get<std::string>());
        }
        return out;
    }
    // The Tutor tab's view as the page on top of the root stack.
    QQuickItem *openTab()
    {
        view = openAppRoot();
        if (!view->root())
            return nullptr;
        // The route to the tab is registered only for the length of this function, long enough for
        // the push; the page stays on the stack afterwards.
        const TestRoutes tab(
            {}, { TestRoutes::viewOf(QStringLiteral("/home"), "BrightPath.Exam", "links/TutorExamTab.qml") });
        return Router::instance().push(QStringLiteral("/home"));
    }
    // Searches the window afresh at each call and keeps no pointer, which is how
    // leavingMidRequest() can see that the tab has gone.
    QQuickItem *item(const QString &name) const { return itemNamed(view->window().contentItem(), name); }
    void typeCode(const QString &code)
    {
        QObject *field = item(QStringLiteral("eventCodeField"));
        QVERIFY(field);
        // Sets the text directly and sends no key presses, so blanks and tabs reach the field
        // exactly as written.
        field->setProperty("text", code);
    }
    // Returns nothing because QVERIFY leaves with a bare return. That ends this helper only; the
    // failure is recorded, but the calling case runs on.
    void click(const QString &name)
    {
        QQuickItem *target = item(name);
        QVERIFY(target);
        QVERIFY(clickItem(target));
    }
    // Null while the tab is not in the window, so a caller that has just changed pages has to test
    // it before use.
    TutorExamController *controller() const
    {
        QQuickItem *tab = item(QStringLiteral("tutorExamTab"));
        return tab ? tab->property("controller").value<TutorExamController *>() : nullptr;
    }
    void grab(const QString &name) { QVERIFY(screenshots::save(*view, name)); }

    // The stack's pages go later than the view (deferred): let them go now, before the next case.
    void closeView()
    {
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    // Only the page that follows a successful lookup is registered for the whole run; openTab()
    // brings its own route.
    void initTestCase() { routes.emplace(QStringList { QStringLiteral("/select-event-courses") }); }
    void cleanupTestCase() { routes.reset(); }
    void init()
    {
        stores = std::make_unique<examtest::ExamStores>();
        appState.user = User(QStringLiteral("Ada Obi"), QStringLiteral("08030000000"), QStringLiteral("adaobi"));
        appState.activeProfile = appState.user;
        auto package = std::make_shared<Package>();
        // The package holds exam contents 1 and 5. Events in these cases use 1, which belongs to
        // it, and the "other package" row uses 3, which does not.
        for (qint64 id : { 1, 5 }) {
            ExamContent content;
            content.id = id;
            package->exam_contents.push_back(content);
        }
        appState.package = package;
        AppState::setInstance(&appState);
        // Clears the message left by the previous case. leavingMidRequest() depends on it, as it
        // expects no message at all.
        MessageService::instance().showGlobal(QString());
    }
    void cleanup()
    {
        closeView();
        AppState::setInstance(nullptr);
        stores.reset();
        // lookUpOpensTheEvent() switches to the dark theme for a picture and leaves it so; this
        // puts it back.
        Theme::instance().setMode(Theme::Light);
    }

    // The code is sent without the blanks around it and as typed; the button is busy meanwhile,
    // a second press sends nothing, and the event's subject choice opens with the event.
    void lookUpOpensTheEvent()
    {
        // 1.5 seconds is time enough to check the button and take two pictures before the page
        // changes.
        stores->server.on(
            eventLookupPath,
            eventReply(Json { { "success", true }, { "message", "ok" }, { "data", eventJson(7001, 1) } }, 200, 1500));
        QVERIFY(openTab());
        // Blanks on both sides and mixed case inside: "eng-Test-1" has to arrive with the blanks
        // gone and its letters unchanged.
        typeCode(QStringLiteral("  eng-Test-1 \t"));
        click(QStringLiteral("eventSubmitButton"));
        QTRY_VERIFY(controller()->loading());
        QVERIFY(item(QStringLiteral("eventSubmitButton"))->property("isLoading").toBool());
        QVERIFY(!item(QStringLiteral("eventSubmitButton"))->isEnabled());
        grab(QStringLiteral("tutor_tab_busy.png"));
        Theme::instance().setMode(Theme::Dark);
        grab(QStringLiteral("tutor_tab_busy_dark.png"));
        // The button is disabled by now, so the second press is made on the controller itself. The
        // single entry in sentCodes() below shows that it was dropped.
        controller()->getEvent(QStringLiteral("eng-Test-1"));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/select-event-courses"));
        QCOMPARE(sentCodes(), QList<QByteArray> { "eng-Test-1" });
        // The page is given the event as its argument; the id proves it is the one the server
        // sent.
        const auto event = Router::instance().currentItem()->property("routeArgument").value<std::shared_ptr<Event>>();
        QVERIFY(event);
        QCOMPARE(event->id, qint64(7001));
        Router::instance().pop();
        // The tab may need a moment to be back in the window, hence the null test inside the wait.
        // The button must then be usable for another code.
        QTRY_VERIFY(controller() && !controller()->loading());
        QVERIFY(item(QStringLiteral("eventSubmitButton"))->isEnabled());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        // 0 means refused on the device before the server is asked, 1 means refused because of the
        // answer.
        QTest::addColumn<int>("requests");
        QTest::newRow("empty code") << "empty"
                                    << "Enter the event code from your teacher" << 0;
        QTest::newRow("no package") << "no package"
                                    << "Choose a package first" << 0;
        QTest::newRow("no learner") << "no learner"
                                    << "Create or select a student profile before starting this event." << 0;
        // The status is 200 here; it is "success": false that makes it a refusal, and the server's
        // message is shown as sent.
        QTest::newRow("server says no") << "unknown"
                                        << "Invalid event code." << 1;
        QTest::newRow("error status without a message")
            << "500"
            << "Unable to connect. Please check your connection and try again." << 1;
        QTest::newRow("another package") << "other package"
                                         << "This event is not for the current package, consider switching packages"
                                         << 1;
        // Needs a request although the attempt is stored locally: the code typed does not tell the
        // event's id, which is known only from the answer.
        QTest::newRow("already attempted") << "attempted"
                                           << "You have already attempted this test" << 1;
        QTest::newRow("nothing to take") << "no subjects"
                                         << "This event has no subjects to take. Please ask your teacher." << 1;
        QTest::newRow("shorter than a minute") << "no time"
                                               << "This event is shorter than a minute and cannot be started." << 1;
    }
    void refusals()
    {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        QFETCH(int, requests);
        // Starts from an event that would open, and each branch spoils either the local state or
        // one argument of the event.
        Json event = eventJson(7001, 1);
        if (situation == QLatin1String("no package"))
            appState.package.reset();
        else if (situation == QLatin1String("no learner"))
            appState.user.reset();
        else if (situation == QLatin1String("other package"))
            event = eventJson(7001, 3);
        else if (situation == QLatin1String("no subjects"))
            event = eventJson(7001, 1, 0);
        else if (situation == QLatin1String("no time"))
            event = eventJson(7001, 1, 1, 0);
        if (situation == QLatin1String("unknown"))
            stores->server.on(eventLookupPath,
                              eventReply(Json { { "success", false }, { "message", "Invalid event code." } }));
        else if (situation == QLatin1String("500"))
            stores->server.on(eventLookupPath, StandInServer::Reply::json(QByteArray(), 500));
        else
            stores->server.on(eventLookupPath, eventReply(Json { { "success", true }, { "data", event } }));
        // Stores a finished result under event_id 7001, the id in the answer, so the lookup finds
        // that this event was already sat.
        if (situation == QLatin1String("attempted")) {
            auto sat = examtest::exam({ examtest::subject(1, 2, 100) });
            sat->event_id = 7001;
            sat->calculate();
            ExamResult result = *sat->examResult;
            awaitTask(ExamResultDb().createExamResultAndChildren(result));
        }

        // No view is opened, so the lookup can be awaited to its end and the Router must still
        // have no route afterwards. Three blanks stand for the empty code, which shows that
        // trimming comes before the check.
        TutorExamController lookup;
        awaitTask(lookup.lookUp(situation == QLatin1String("empty") ? QStringLiteral("   ") : QStringLiteral("ENG1")));
        QCOMPARE(examtest::lastMessage(), message);
        QCOMPARE(int(sentCodes().size()), requests);
        QVERIFY(!lookup.loading());
        QCOMPARE(Router::instance().currentRouteName(), QString());
    }

    // Leaving the tab while the server is asked: no page opens and nothing is said.
    void leavingMidRequest()
    {
        stores->server.on(eventLookupPath,
                          eventReply(Json { { "success", true }, { "data", eventJson(7001, 1) } }, 200, 300));
        // In place before the click, so that the end of this lookup's reply is sure to be counted.
        QSignalSpy answered(&NetworkRequest::accessManager(), &QNetworkAccessManager::finished);
        QVERIFY(openTab());
        typeCode(QStringLiteral("ENG1"));
        click(QStringLiteral("eventSubmitButton"));
        // The tab is left only once the server has the request, which puts the change of page
        // inside the 300 ms before the answer.
        QTRY_COMPARE(int(sentCodes().size()), 1);
        {
            // Registered for this block only. clearAndPush() empties the stack, so the tab is
            // removed and not merely covered.
            const TestRoutes profile({}, { TestRoutes::standIn(QStringLiteral("/profile")) });
            Router::instance().clearAndPush(QStringLiteral("/profile"));
        }
        QTRY_VERIFY(!item(QStringLiteral("tutorExamTab")));
        // The late answer (or the request's end as the tab went) is handled as its reply ends;
        // past it, a lookup still running would only read the user database before going on.
        QTRY_COMPARE(answered.size(), 1);
        // Lets any database work already queued finish, so that a lookup still going on would have
        // had its chance to show itself before the two checks below.
        stores->awaitQueuedJobs();
        QCOMPARE(Router::instance().routeNames(), QStringList { QStringLiteral("/profile") });
        // Empty because init() cleared it and the abandoned lookup must add neither an error nor a
        // notice.
        QCOMPARE(examtest::lastMessage(), QString());
    }
};

BP_TEST_MAIN(TestLinksTutor)
#include "test_links_tutor.moc"
