// The community services' requests against the stand-in main server: the exact bodies they send,
// what each page shows when the server fails in each way (a held list survives a failed reload),
// the base-profile rule of the forum writes, the buttons of announcement payloads and the
// finder's filters and columns.
#include "asset_folder_fixture.h"
#include "await_task.h"
#include "community_fixtures.h"
#include "fake_time.h"
#include "main_server_rig.h"
#include "recording_link_opener.h"
#include "core/lists/row_list_model.h"
#include "community/feedback/feedback_controller.h"
#include "community/forum/base_profile_rule.h"
#include "community/forum/create_thread_controller.h"
#include "community/forum/forum_state_manager.h"
#include "community/forum/show_thread_controller.h"
#include "community/notifications/notification_actions.h"
#include "community/notifications/notifications_controller.h"
#include "community/notifications/retrieve_notifications.h"
#include "community/tutors/tutorial_centers_controller.h"
#include "core/network/network_request.h"
#include "core/partners/partner_params.h"
#include "core/routes/router.h"
#include "model/json/json_fields.h"
#include "model/practice/app_notification.h"
#include "model/server/thread.h"
#include "storage/database/app_notification_db.h"
#include "support/asset_folder.h"
#include "test_registry.h"

#include <QtTest>

using namespace std::chrono_literals;
using Profile = MainServerRig::Profile;

namespace {

// A thread of fixed texts, where only the id varies. The id goes into the request path, for
// example /forum/api/threads/3/posts, and so decides which replies the server gives.
std::shared_ptr<Thread> threadNumbered(qint64 id)
{
    return std::make_shared<Thread>(id, QStringLiteral("A thread"), QStringLiteral("Its content"),
                                    QStringLiteral("2026-12-01 10:00:00"), QStringLiteral("2026-12-01 10:00:00"));
}

// A thread page whose replies have loaded.
std::unique_ptr<ShowThreadController> openThread(qint64 id)
{
    // The thread is set before componentComplete(), which QML calls once an object's properties
    // are in place. The load is still under way on return, so callers wait for the replies with
    // QTRY before they use rows.
    auto controller = std::make_unique<ShowThreadController>();
    controller->setThread(QVariant::fromValue(threadNumbered(id)));
    controller->componentComplete();
    return controller;
}

} // namespace

// Runs the community controllers without QML, so the tests themselves call componentComplete()
// where the engine would. Tests that need a server build their own rig, which gives each data row
// fresh server data. Most follow one pattern: prepare the server's answer, start the controller,
// wait until it is idle, then compare its state, the last message and the requests the server
// recorded.
class TestCommunityRequests : public QObject
{
    Q_OBJECT

private slots:
    // The last message is kept by a service shared by the whole process. Clearing it before each
    // row keeps a comparison from passing on a message left by an earlier one.
    void init() { MessageService::instance().showGlobal(QString()); }

    // Each write's body, byte for byte, as the stand-in received it.
    void bodies_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");
        // Compared as bytes, so the order of the fields counts as well as their values. A field
        // added to a request has to be added to its rows here.
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("announcements, none stored")
            << "announcements"
            << "/api/announcements/0" << QByteArray("{\"vendor\":\"\",\"partner\":\"\",\"app_version\":\"2027\"}");
        QTest::newRow("announcements after the newest stored")
            << "announcements stored"
            << "/api/announcements/7" << QByteArray("{\"vendor\":\"\",\"partner\":\"\",\"app_version\":\"2027\"}");
        QTest::newRow("reply trimmed, inner breaks kept")
            << "reply"
            << "/forum/api/threads/3/posts"
            << QByteArray("{\"content\":\"First line\\n\\nsecond "
                          "line\",\"userable_id\":501,\"userable_type\":\"app-user\",\"partner\":\"\",\"app_version\":"
                          "\"2027\"}");
        QTest::newRow("thread trimmed, with the exam content")
            << "thread"
            << "/forum/api/threads/store"
            << QByteArray("{\"userable_id\":501,\"userable_type\":\"app-user\",\"title\":\"Past "
                          "questions\",\"content\":\"Which year?\\nAny "
                          "tips\",\"exam_content_id\":1,\"partner\":\"\",\"app_version\":\"2027\"}");
        QTest::newRow("like: envelope only")
            << "like"
            << "/forum/api/posts/2/likes" << QByteArray("{\"partner\":\"\",\"app_version\":\"2027\"}");
        QTest::newRow("dislike: envelope only")
            << "dislike"
            << "/forum/api/posts/2/dislikes" << QByteArray("{\"partner\":\"\",\"app_version\":\"2027\"}");
        QTest::newRow("favourite: envelope only")
            << "favourite"
            << "/forum/api/threads/3/favourite" << QByteArray("{\"partner\":\"\",\"app_version\":\"2027\"}");
        // A filter that is not chosen is sent as null for state and LGA but as an empty string for
        // the type.
        QTest::newRow("centres without a filter")
            << "centres"
            << "/api/centers/index"
            << QByteArray("{\"state\":null,\"lga\":null,\"type\":\"\",\"partner\":\"\",\"app_version\":\"2027\"}");
        // Unlike replies and threads, the comment keeps its outer spaces. A missing e-mail address
        // is sent as an empty string and the field is not left out.
        QTest::newRow("feedback untrimmed, no e-mail")
            << "feedback"
            << "/api/feedback/store"
            << QByteArray("{\"category\":\"Complaint\",\"email\":\"\",\"phone\":\"08030000001\",\"complaint\":\"  The "
                          "timer froze.  \",\"vendor\":\"\",\"partner\":\"\",\"app_version\":\"2027\"}");
    }

    void bodies()
    {
        QFETCH(QString, operation);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        MainServerRig rig;
        // Drops whatever was recorded while the rig was set up, so the final comparison sees this
        // operation's request alone.
        rig.server.clearRequests();

        if (operation.startsWith(QLatin1String("announcements"))) {
            if (operation.endsWith(QLatin1String("stored"))) {
                // Seven rows stored by push messages: the newest has id 7.
                for (int i = 0; i < 7; ++i)
                    awaitTask(AppNotificationDb().create(
                        AppNotification(QStringLiteral("Stored"), QStringLiteral("<p>x</p>"))));
            }
            const ServerResult<std::vector<AppNotification>> answer = awaitTask(RetrieveNotifications::run());
            QVERIFY2(answer.ok(), qPrintable(answer.error));
            // The data is optional even in an answer that went well, so a missing list is counted
            // as an empty one.
            const std::vector<AppNotification> received =
                answer.response->data.value_or(std::vector<AppNotification>());
            // The stand-in answers the announcements above the id it was given.
            QCOMPARE(int(received.size()), operation.endsWith(QLatin1String("stored")) ? 0 : 4);
        } else if (operation == QLatin1String("reply")) {
            auto thread = openThread(MainStandIn::threadWithReplies);
            QTRY_COMPARE(thread->replies()->count(), 3);
            // Cleared a second time because loading the replies uses the same path as posting one.
            // Without this the path would hold two requests and not just the reply's body.
            rig.server.clearRequests();
            QVERIFY(thread->reply(QStringLiteral("  \n First line\n\nsecond line \t ")));
            // The fourth row shows that the answer was taken in, so the body is certainly recorded
            // when it is compared below.
            QTRY_COMPARE(thread->replies()->count(), 4);
        } else if (operation == QLatin1String("thread")) {
            CreateThreadController create;
            create.setTitle(QStringLiteral("  Past questions "));
            create.setContent(QStringLiteral("\nWhich year?\nAny tips\n\n"));
            // The spy is attached before post(), so the signal cannot be missed however soon it
            // comes.
            QSignalSpy posted(&create, &CreateThreadController::posted);
            create.post();
            QTRY_COMPARE(posted.count(), 1);
        } else if (operation == QLatin1String("like") || operation == QLatin1String("dislike")) {
            auto thread = openThread(MainStandIn::threadWithReplies);
            QTRY_COMPARE(thread->replies()->count(), 3);
            // The argument is the row in the list, not the reply's id: row 0 holds the reply with
            // id 2, which is the id in the expected path.
            operation == QLatin1String("like") ? thread->like(0) : thread->dislike(0);
            QTRY_COMPARE(rig.server.bodiesFor(path).size(), 1);
        } else if (operation == QLatin1String("favourite")) {
            auto thread = openThread(MainStandIn::threadWithReplies);
            thread->favourite();
            QTRY_COMPARE(thread->favouritesCount(), 8);
        } else if (operation == QLatin1String("centres")) {
            useAssetFolder(qEnvironmentVariable("BP_BUILD_DIR") + QStringLiteral("/data"));
            TutorialCentersController finder;
            // Opening the finder starts a search by itself, with no filter chosen. That first
            // request is the one whose body is compared.
            finder.componentComplete();
            QTRY_VERIFY(!finder.loading());
            QCOMPARE(finder.centers()->count(), 3);
        } else if (operation == QLatin1String("feedback")) {
            // Feedback goes out for this profile too, although the forum writes refuse it: the
            // base-profile rule does not cover feedback.
            User learner = MainServerRig::learner(Profile::Other);
            learner.email.reset();
            rig.setLearner(learner);
            FeedbackController feedback;
            feedback.setCategory(QStringLiteral("Complaint"));
            feedback.setComment(QStringLiteral("  The timer froze.  "));
            QSignalSpy sent(&feedback, &FeedbackController::sent);
            feedback.send();
            QTRY_COMPARE(sent.count(), 1);
            QCOMPARE(MainServerRig::lastMessage(), QStringLiteral("Thank you. Your feedback has been received."));
        }
        // Shared by all operations. Each branch above has waited for its own effect first, so the
        // request has reached the server by now.
        QCOMPARE(rig.onlyBody(path), body);
    }

    // What each request shows when the server fails, in every way a request fails.
    void failures_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("shown"); // the message shown, for the writes
        const QString refused = NetworkRequest::connectionText;
        const QString timedOut = NetworkRequest::timedOutText;
        const struct
        {
            const char *name;
            const char *path;
        } requests[] = {
            { "notifications", "/api/announcements/0" }, { "forum list", "/forum/api/threads" },
            { "replies", "/forum/api/threads/3/posts" }, { "new thread", "/forum/api/threads/store" },
            { "centres", "/api/centers/index" },         { "feedback", "/api/feedback/store" },
        };
        for (const auto &request : requests) {
            const QString name = QString::fromLatin1(request.name);
            // Adds one row per failure, so six requests with five failures each give thirty rows,
            // named for example "replies, 30 s".
            auto row = [&](const char *failure, const QString &shown) {
                QTest::addRow("%s, %s", request.name, failure)
                    << name << QString::fromLatin1(request.path) << QString::fromLatin1(failure) << shown;
            };
            row("refused", refused);
            row("500 with message", QStringLiteral("Server is busy"));
            // Without a message in the answer, the raw body itself is what the learner sees.
            row("500 without message", QStringLiteral("{\"success\":false}"));
            // This answer comes with status 200, so success must be judged by the "success" field
            // and not by the status alone.
            row("success false", QStringLiteral("Not allowed today"));
            row("30 s", timedOut);
        }
    }

    void failures()
    {
        QFETCH(QString, operation);
        QFETCH(QString, path);
        QFETCH(QString, failure);
        QFETCH(QString, shown);
        MainServerRig rig;
        useAssetFolder(qEnvironmentVariable("BP_BUILD_DIR") + QStringLiteral("/data"));
        // Stays null for all failures but the time limit, so those run on real timers. passTime()
        // reads the null as "nothing to do".
        std::unique_ptr<FakeTimerFactory> timers;
        if (failure == QLatin1String("refused"))
            MainServerRig::pointAt(MainServerRig::refusedAddress());
        else if (failure == QLatin1String("500 with message"))
            rig.server.answerWith(path, jsonAnswer(500, "{\"success\":false,\"message\":\"Server is busy\"}"));
        else if (failure == QLatin1String("500 without message"))
            rig.server.answerWith(path, jsonAnswer(500, "{\"success\":false}"));
        else if (failure == QLatin1String("success false"))
            rig.server.answerWith(
                path, jsonAnswer(200, "{\"success\":false,\"message\":\"Not allowed today\",\"data\":null}"));
        else if (failure == QLatin1String("30 s")) {
            // The fake timers have to be in place before the request starts, or its time limit
            // would run on a real timer and advance() could not reach it.
            timers = std::make_unique<FakeTimerFactory>();
            // The answer is a good one in form, so any failure shown can come only from the time
            // limit.
            rig.server.answerWith(path, jsonAnswer(200, "{\"success\":true,\"data\":[]}", 120000));
        }
        // Runs the fake 30 s once the request is under way: its time limit armed and the request
        // (the sent-th to the path) at the server.
        auto passTime = [&](qsizetype sent) {
            // Lets every branch below call this, whatever its failure is. The lambda returns
            // nothing because the QVERIFY and QTRY macros leave by a plain return.
            if (!timers)
                return;
            QTRY_VERIFY(timers->activeTimers() > 0);
            // The server's count covers all requests to the path, earlier good loads included, so
            // callers pass a running total and not 1 each time.
            QTRY_COMPARE(rig.server.bodiesFor(path).size(), sent);
            timers->advance(29999ms);
            // A moment before it the limit still waits.
            QVERIFY(timers->activeTimers() > 0);
            // 29999 ms and this one make exactly 30 s, so a limit set either shorter or longer
            // would fail the row.
            timers->advance(1ms);
        };

        if (operation == QLatin1String("notifications")) {
            NotificationsController page;
            page.componentComplete();
            passTime(1);
            QTRY_VERIFY(!page.loading());
            // Loads show a fixed text of their own, whatever the server said; the "shown" column
            // plays no part here.
            QCOMPARE(page.errorText(), NotificationsController::failureText);
            QCOMPARE(page.notifications()->count(), 0);
        } else if (operation == QLatin1String("forum list")) {
            // A held list: loaded first, then the reload fails; the list stays behind the error.
            MainServerRig::pointAt(rig.server.baseUrl().toString());
            // Takes back the failing answer set above, and the line before it the refused address,
            // so the first load can succeed in every row.
            rig.server.clearOverrides();
            // The lease gives access to the shared forum state and is held to the end of the
            // branch, so first load and reload work on the same list.
            ForumStateLease lease;
            ForumStateManager *forum = lease.manager();
            QTRY_COMPARE(forum->threads()->count(), 3);
            QVERIFY(forum->errorText().isEmpty());
            restoreFailure(rig, path, failure, timers);
            forum->reload();
            // The second request to the path: the first was the good load that filled the list.
            passTime(2);
            // Both conditions are awaited together, since "loading" on its own is also false while
            // no load runs.
            QTRY_VERIFY(!forum->loading() && !forum->errorText().isEmpty());
            QCOMPARE(forum->errorText(), ForumStateManager::failureText);
            QCOMPARE(forum->threads()->count(), 3);
            // The count alone could hide a list that was emptied and filled with something else,
            // so a row's content is compared too.
            QCOMPARE(forum->threads()->row(0).value("title").toString(),
                     QStringLiteral("Physics: projectile motion past questions"));
        } else if (operation == QLatin1String("replies")) {
            MainServerRig::pointAt(rig.server.baseUrl().toString());
            rig.server.clearOverrides();
            auto thread = openThread(MainStandIn::threadWithReplies);
            QTRY_VERIFY(thread->hasReplies());
            QCOMPARE(thread->replies()->count(), 3);
            restoreFailure(rig, path, failure, timers);
            thread->load();
            passTime(2);
            QTRY_VERIFY(!thread->loading() && !thread->errorText().isEmpty());
            // The held replies stay on screen.
            QVERIFY(thread->hasReplies());
            QCOMPARE(thread->replies()->count(), 3);
            // A page that never loaded shows its error state instead.
            auto fresh = openThread(MainStandIn::threadWithReplies);
            // Third request to the path, after the good load and the failed reload. The failure
            // set up for the reload is still in force for this new page.
            passTime(3);
            QTRY_VERIFY(!fresh->loading() && !fresh->errorText().isEmpty());
            QVERIFY(!fresh->hasReplies());
        } else if (operation == QLatin1String("new thread")) {
            CreateThreadController create;
            create.setTitle(QStringLiteral("Title"));
            create.setContent(QStringLiteral("Content"));
            QSignalSpy posted(&create, &CreateThreadController::posted);
            create.post();
            // Has to be true at once. Otherwise the wait for false further down would pass before
            // anything had been sent.
            QVERIFY(create.sending());
            passTime(1);
            QTRY_VERIFY(!create.sending());
            QCOMPARE(MainServerRig::lastMessage(), shown);
            QCOMPARE(posted.count(), 0);
            // The typed text survives the failure, so the learner can send again without writing
            // it anew.
            QCOMPARE(create.title(), QStringLiteral("Title"));
        } else if (operation == QLatin1String("centres")) {
            TutorialCentersController finder;
            finder.componentComplete();
            passTime(1);
            QTRY_VERIFY(!finder.loading());
            // Only the presence of an error is checked; an empty list without one would mean that
            // no centres were found.
            QVERIFY(!finder.errorText().isEmpty());
            QCOMPARE(finder.centers()->count(), 0);
        } else if (operation == QLatin1String("feedback")) {
            FeedbackController feedback;
            // No category is chosen here: the comment alone is enough for the send to start.
            feedback.setComment(QStringLiteral("Hello"));
            QSignalSpy sent(&feedback, &FeedbackController::sent);
            feedback.send();
            QVERIFY(feedback.sending());
            passTime(1);
            QTRY_VERIFY(!feedback.sending());
            QCOMPARE(MainServerRig::lastMessage(), shown);
            QCOMPARE(sent.count(), 0);
            QCOMPARE(feedback.comment(), QStringLiteral("Hello"));
        }
    }

    // Forum writes go ahead for the registered base profile only; a blank reply is refused
    // before the profile is looked at, blank thread fields after it.
    void baseProfileRule_data()
    {
        QTest::addColumn<int>("profile");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("another profile") << int(Profile::Other) << false;
        QTest::newRow("base profile without server id") << int(Profile::BaseWithoutId) << false;
        QTest::newRow("registered base profile") << int(Profile::RegisteredBase) << true;
    }

    void baseProfileRule()
    {
        QFETCH(int, profile);
        QFETCH(bool, allowed);
        MainServerRig rig;
        // The profile travels through the table as an int and is cast back to the enum here.
        rig.setLearner(MainServerRig::learner(Profile(profile)));
        QCOMPARE(BaseProfileRule::allowsAppUser(), allowed);
        auto thread = openThread(MainStandIn::threadWithReplies);
        // The replies load for all three profiles: the rule covers writing, not reading.
        QTRY_COMPARE(thread->replies()->count(), 3);
        // Cleared once the replies are in, so that only the writes below are counted.
        rig.server.clearRequests();

        // A blank reply: its own message whoever asks, nothing sent.
        QVERIFY(!thread->reply(QStringLiteral(" \n\t ")));
        QCOMPARE(MainServerRig::lastMessage(), ShowThreadController::blankReplyText);

        // Blank thread fields: the profile is looked at first.
        CreateThreadController blank;
        blank.setTitle(QStringLiteral("   "));
        blank.setContent(QStringLiteral("Some content"));
        blank.post();
        QCOMPARE(MainServerRig::lastMessage(), allowed ? CreateThreadController::blankText : BaseProfileRule::message);
        QVERIFY(!blank.sending());

        thread->favourite();
        thread->like(0);
        thread->dislike(1);
        // reply() tells whether it was accepted. The other writes are judged by the requests they
        // cause and the message they leave.
        QCOMPARE(thread->reply(QStringLiteral("A real reply")), allowed);
        CreateThreadController create;
        create.setTitle(QStringLiteral("Title"));
        create.setContent(QStringLiteral("Content"));
        create.post();
        if (allowed) {
            // Favourite, like, dislike, reply and new thread make five. The two blank attempts
            // before them add none.
            QTRY_COMPARE(rig.server.requests().size(), 5);
            QTRY_COMPARE(thread->replies()->count(), 4);
        } else {
            QCOMPARE(MainServerRig::lastMessage(), BaseProfileRule::message);
            // Proving that nothing was sent needs something to wait for. The probe is the test's
            // own request, made after the refused writes and left out of the count that follows.
            QVERIFY(probeServer(rig.server, probePath));
            QCOMPARE(requestsBesidesProbes(rig.server.requests()).size(), 0);
        }
    }

    // A like changes its own counter only; a reply counts one more and stands last.
    void likeAndReplyUpdateOnlyWhatChanged()
    {
        MainServerRig rig;
        // Held for the whole test, so that the forum list is alive when the reply is posted and
        // its counter can be checked at the end.
        ForumStateLease lease;
        QTRY_COMPARE(lease.manager()->threads()->count(), 3);
        auto thread = openThread(MainStandIn::threadWithReplies);
        QTRY_COMPARE(thread->replies()->count(), 3);
        // A copy of the row as first loaded, taken before anyone writes, so the numbers below have
        // a fixed start.
        const QVariantMap before = thread->replies()->row(1);
        QCOMPARE(before.value("likes").toInt(), 2);
        QCOMPARE(before.value("dislikes").toInt(), 1);
        // Another learner dislikes it meanwhile; the like takes the server's like count and
        // leaves the dislike counter as it was loaded.
        const ServerResult<Json> other = awaitTask(NetworkRequest::postFor<Json>(
            rig.server.baseUrl().toString() + "forum/api/posts/3/dislikes", Json::object()));
        QVERIFY(other.ok());
        thread->like(1);
        // Two likes become three, while the dislikes stay at the loaded 1. Row 0 keeps its 5
        // likes, so only the row acted on has changed.
        QTRY_COMPARE(thread->replies()->row(1).value("likes").toInt(), 3);
        QCOMPARE(thread->replies()->row(1).value("dislikes").toInt(), 1);
        QCOMPARE(thread->replies()->row(0).value("likes").toInt(), 5);

        QSignalSpy replied(thread.get(), &ShowThreadController::replied);
        const int postsBefore = thread->postsCount();
        QVERIFY(thread->reply(QStringLiteral("Mine")));
        // Checked right after the call, while the request is still on its way. The signal awaited
        // next marks its end, and only then are the rows read.
        QVERIFY(thread->replying());
        QTRY_COMPARE(replied.count(), 1);
        QCOMPARE(thread->replies()->count(), 4);
        QCOMPARE(thread->replies()->row(3).value("content").toString(), QStringLiteral("Mine"));
        // The stand-in names a learner it never registered after the id.
        QCOMPARE(thread->replies()->row(3).value("author").toString(), QStringLiteral("student501"));
        // Compared with the number read before the reply, so the test does not depend on where the
        // count starts.
        QCOMPARE(thread->postsCount(), postsBefore + 1);
        QCOMPARE(MainServerRig::lastMessage(), QStringLiteral("Reply posted"));
        // The living forum list counts it too.
        QCOMPARE(lease.manager()->threads()->row(0).value("replies").toString(), QStringLiteral("4 replies"));
        // An authorless reply reads "Anonymous".
        QCOMPARE(thread->replies()->row(2).value("author").toString(), ShowThreadController::anonymous);
    }

    void repliesText_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        // Zero takes the plural; only 1 has the singular form.
        QTest::newRow("none") << qint64(0) << "0 replies";
        QTest::newRow("one") << qint64(1) << "1 reply";
        QTest::newRow("two") << qint64(2) << "2 replies";
    }

    void repliesText()
    {
        QFETCH(qint64, count);
        QFETCH(QString, text);
        QCOMPARE(ForumStateManager::repliesText(count), text);
    }

    // The buttons of an announcement's actions, in order, and what they open.
    void actions_data()
    {
        QTest::addColumn<QByteArray>("actions");
        QTest::addColumn<QStringList>("labels");
        // "<web site>" stands for the partner's address, which is known only at run time; the test
        // puts the real one in before comparing.
        QTest::addColumn<QStringList>("opened"); // what the last button hands to the link launcher
        // The unknown "quiz" stands between two known actions, so the row also shows that dropping
        // one does not end the reading or disturb the order.
        QTest::newRow("order kept, unknown dropped") << QByteArray(
            "{\"link\":{\"label\":\"Read\",\"url\":\"https://www.example.org/a\"},\"quiz\":{},\"forum\":{}}")
                                                     << QStringList { "Read", "Goto Forum" } << QStringList {};
        QTest::newRow("forum and performance")
            << QByteArray("{\"forum\":{},\"performance_analysis\":{}}")
            << QStringList { "Goto Forum", "Performance Analysis" } << QStringList {};
        // Both fall back: the label to "Visit", the target to the partner's web site.
        QTest::newRow("link without url or label")
            << QByteArray("{\"link\":{}}") << QStringList { "Visit" } << QStringList { "<web site>" };
        // A link given as plain text is not read as a URL. It is treated like an empty one, so the
        // text's address is not opened.
        QTest::newRow("link of another kind") << QByteArray("{\"link\":\"https://www.example.org\"}")
                                              << QStringList { "Visit" } << QStringList { "<web site>" };
        // The button is still shown with its label, but running it hands nothing to the launcher;
        // the address is judged on the click and not when the button is made.
        QTest::newRow("javascript opens nothing")
            << QByteArray("{\"link\":{\"label\":\"Go\",\"url\":\"javascript:alert(1)\"}}") << QStringList { "Go" }
            << QStringList {};
        QTest::newRow("link opens its url")
            << QByteArray("{\"link\":{\"url\":\"https://www.example.org/guide?a=1\"}}") << QStringList { "Visit" }
            << QStringList { "https://www.example.org/guide?a=1" };
        QTest::newRow("report") << QByteArray(
            "{\"progress_report\":{\"start\":\"2026-12-01\",\"end\":\"2026-12-07T18:00:00\"}}")
                                << QStringList { "View Report" } << QStringList {};
        QTest::newRow("nothing") << QByteArray("{}") << QStringList {} << QStringList {};
    }

    void actions()
    {
        QFETCH(QByteArray, actions);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, opened);
        // Made before any button is run, so that what a button opens is recorded here.
        RecordingLinkOpener opener;
        const QList<NotificationAction> buttons = NotificationActions::getActionButtons(parseJson(actions));
        QStringList shown;
        for (const NotificationAction &button : buttons)
            shown.append(button.label);
        QCOMPARE(shown, labels);
        opened.replaceInStrings(QStringLiteral("<web site>"), PartnerParams::instance().website());
        // Only a link button is run, and only when it stands last. The forum, performance and
        // report rows check their labels alone.
        if (!buttons.isEmpty() && buttons.last().key == QLatin1String("link")) {
            NotificationActions::run(buttons.last());
            QCOMPARE(opener.sent(), opened);
        }
    }

    void reportDates_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QDate>("date");
        QTest::newRow("date") << QByteArray("\"2026-12-01\"") << QDate(2026, 12, 1);
        // The time of day is dropped; only the date counts.
        QTest::newRow("date and time") << QByteArray("\"2026-12-07T18:30:00\"") << QDate(2026, 12, 7);
        QTest::newRow("not a date") << QByteArray("\"last week\"") << QDate();
        QTest::newRow("empty") << QByteArray("\"\"") << QDate();
        // The digits would make a date if they were text, but a JSON number is not accepted.
        QTest::newRow("a number") << QByteArray("20261201") << QDate();
    }

    void reportDates()
    {
        QFETCH(QByteArray, value);
        QFETCH(QDate, date);
        const std::optional<QDate> parsed = NotificationActions::parseDate(parseJson(value));
        // A missing result becomes an invalid QDate, the same value the table uses for "no date",
        // so one comparison serves both cases.
        QCOMPARE(parsed.value_or(QDate()), date);
    }

    // "Goto Forum" also where the home shell has no Forum tab (a package of exam content 2).
    void gotoForumWithoutTheForumTab()
    {
        MainServerRig rig;
        QVERIFY(NotificationActions::forumTabShown());
        QCOMPARE(NotificationActions::forumTabIndex(), 1);
        // Replaced while the app state is in use: the next call already answers for the new
        // package. The page is made after this, so its buttons are built with the tab absent.
        rig.appState.package = MainServerRig::packageWith({ 2 });
        QVERIFY(!NotificationActions::forumTabShown());
        NotificationsController page;
        page.componentComplete();
        QTRY_VERIFY(!page.loading() && page.notifications()->count() == 4);
        // The "Ask the forum" announcement keeps its button.
        QCOMPARE(page.notifications()->row(2).value("title").toString(), QStringLiteral("Ask the forum"));
        // The buttons travel inside the row as a list of maps, which is the form read from here.
        const QVariantList buttons = page.notifications()->row(2).value("buttons").toList();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first().toMap().value("label").toString(), QStringLiteral("Goto Forum"));
    }

    // A new state clears the LGA and "Find centres" waits for one of its LGAs.
    void finderFilters()
    {
        MainServerRig rig;
        useAssetFolder(qEnvironmentVariable("BP_BUILD_DIR") + QStringLiteral("/data"));
        TutorialCentersController finder;
        finder.componentComplete();
        QCOMPARE(finder.states().size(), 37);
        QCOMPARE(finder.states().first(), QStringLiteral("Abia"));
        QVERIFY(finder.lgas().isEmpty());
        // False although the finder has already begun a search without filters on opening: that
        // first search does not depend on the choice of state and LGA.
        QVERIFY(!finder.canSearch());
        finder.chooseState(QStringLiteral("Lagos"));
        // The LGAs follow the chosen state: none before a state is chosen, 20 for Lagos.
        QCOMPARE(finder.lgas().size(), 20);
        finder.chooseLga(QStringLiteral("Ikeja"));
        QVERIFY(finder.canSearch());
        finder.chooseState(QStringLiteral("Kano"));
        // Ikeja belongs to Lagos. If it were kept, a search could pair it with Kano.
        QVERIFY(finder.lga().isEmpty());
        QVERIFY(!finder.canSearch());
        finder.chooseLga(QStringLiteral("Ikeja")); // not an LGA of Kano
        // The finder itself refuses an LGA that is not on the chosen state's list, so the pair
        // stays incomplete.
        QVERIFY(!finder.canSearch());
        finder.chooseState(QStringLiteral("Lagos"));
        finder.chooseLga(QStringLiteral("Ikeja"));
        // The search begun on opening must have ended before the requests are cleared. Arriving
        // later, it would be counted beside the one request expected from find().
        QTRY_VERIFY(!finder.loading());
        rig.server.clearRequests();
        finder.find();
        QTRY_VERIFY(!finder.loading() && rig.server.requests().size() == 1);
        QCOMPARE(
            rig.onlyBody(QStringLiteral("/api/centers/index")),
            QByteArray(
                "{\"state\":\"Lagos\",\"lga\":\"Ikeja\",\"type\":\"\",\"partner\":\"\",\"app_version\":\"2027\"}"));
        QCOMPARE(finder.centers()->count(), 2);
        QCOMPARE(finder.centers()->row(1).value("name").toString(), QStringLiteral("Excel Academy Lagos"));
        QCOMPARE(finder.centers()->row(1).value("logoUrl").toString(), QString());
    }

    // An answer whose centres are not a list of centres is a failure, not "No centres found".
    void centresOfAnotherShape_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("failed");
        // An empty list in the right place is a good answer: no centres, but no error either.
        QTest::newRow("empty list") << QByteArray("{\"success\":true,\"data\":{\"data\":[]}}") << false;
        QTest::newRow("inner data not a list")
            << QByteArray("{\"success\":true,\"data\":{\"data\":{\"id\":1}}}") << true;
        // Here the outer data is itself a list, so there is no inner "data" to read, and this
        // counts as a failure.
        QTest::newRow("no inner data") << QByteArray("{\"success\":true,\"data\":[]}") << true;
        // One entry without its id is enough to make the whole answer a failure.
        QTest::newRow("a centre without id")
            << QByteArray("{\"success\":true,\"data\":{\"data\":[{\"name\":\"X\"}]}}") << true;
        // A logo from another address does not spoil the answer: the centre is kept and only its
        // logo is left out.
        QTest::newRow("a logo from elsewhere") << QByteArray(
            "{\"success\":true,\"data\":{\"data\":[{\"id\":4,\"logo_file_path\":\"http://logos.example.com/a.png\"}]}}")
                                               << false;
    }

    void centresOfAnotherShape()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, failed);
        MainServerRig rig;
        // The answer is set before the finder opens, because opening is what sends the request.
        rig.server.answerWith(QStringLiteral("/api/centers/index"), jsonAnswer(200, body));
        TutorialCentersController finder;
        finder.componentComplete();
        QTRY_VERIFY(!finder.loading());
        // Written as one comparison, so the good rows also prove that no error text is set.
        QCOMPARE(!finder.errorText().isEmpty(), failed);
        if (finder.centers()->count() == 1) {
            // Not fetched: only loopback http or https addresses load.
            QCOMPARE(finder.centers()->row(0).value("logoUrl").toString(), QString());
            // The entry in this row has no name, so the fallback name is shown.
            QCOMPARE(finder.centers()->row(0).value("name").toString(), QStringLiteral("Unknown Center"));
        }
    }

    void columns_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("columns");
        QTest::newRow("759") << 759.0 << 1.0 << 1;
        // 760 is the first width with two columns; one less gives a single column.
        QTest::newRow("760") << 760.0 << 1.0 << 2;
        // The width is not divided by the text scale: 760 / 1.4 is about 543, yet two columns
        // remain.
        QTest::newRow("760, scale 1.4") << 760.0 << 1.4 << 2;
        // At scale 1.5 even a width of 1200 gets one column, so a large scale decides before the
        // width does.
        QTest::newRow("1200, scale 1.5") << 1200.0 << 1.5 << 1;
    }

    void columns()
    {
        QFETCH(double, width);
        QFETCH(double, scale);
        QFETCH(int, columns);
        QCOMPARE(TutorialCentersController::columnsFor(width, scale), columns);
    }

    // The stand-in's events follow its clock: one upcoming, one live, one completed, and the short
    // one that starts with the stand-in.
    void standInEventsFollowItsClock()
    {
        // Declared before the server, whose time function holds a reference to it: locals are
        // destroyed in reverse order, so the clock outlives the server.
        FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(20, 0)));
        MainStandIn server([&clock] { return clock.now(); });
        QVERIFY(server.start());
        MainServerRig::pointAt(server.baseUrl().toString());
        const ServerResult<Json> result =
            awaitTask(NetworkRequest::getFor<Json>(server.baseUrl().toString() + "api/offline-app/challenge/events"));
        // The address is shared by the whole process, so it is put back straight after the
        // request. Any check below may end the test early, and would then leave later tests
        // pointed at a server that is gone.
        AppSettings::resetServerOverrides();
        QVERIFY(result.ok());
        QCOMPARE(*result.response->time, QStringLiteral("2026-12-14 20:00:00"));
        const Json &events = *result.response->data;
        QCOMPARE(events.size(), std::size_t(4));
        // Two days after the clock's time, so upcoming; the next one began ten minutes before it,
        // at 19:50, and is live.
        QCOMPARE(events[0]["starts_at"].get<std::string>(), std::string("2026-12-16 20:00:00"));
        QCOMPARE(events[1]["starts_at"].get<std::string>(), std::string("2026-12-14 19:50:00"));
        QCOMPARE(events[2]["status"].get<std::string>(), std::string("ended"));
        // Starts at exactly the clock's own time, the moment the server was made.
        QCOMPARE(events[3]["starts_at"].get<std::string>(), std::string("2026-12-14 20:00:00"));
        QCOMPARE(server.requests().size(), 1);
    }

private:
    // Sets the failure up again after a good first load.
    static void restoreFailure(MainServerRig &rig, const QString &path, const QString &failure,
                               std::unique_ptr<FakeTimerFactory> &timers)
    {
        // The same choice by failure name as at the start of failures(), needed again because the
        // good first load had to clear it. The answers here must match those, as both serve the
        // same table rows.
        if (failure == QLatin1String("refused"))
            MainServerRig::pointAt(MainServerRig::refusedAddress());
        else if (failure == QLatin1String("500 with message"))
            rig.server.answerWith(path, jsonAnswer(500, "{\"success\":false,\"message\":\"Server is busy\"}"));
        else if (failure == QLatin1String("500 without message"))
            rig.server.answerWith(path, jsonAnswer(500, "{\"success\":false}"));
        else if (failure == QLatin1String("success false"))
            rig.server.answerWith(
                path, jsonAnswer(200, "{\"success\":false,\"message\":\"Not allowed today\",\"data\":null}"));
        else if (failure == QLatin1String("30 s")) {
            // The timers made at the start of the row are kept. They are passed by reference, so a
            // set made here would belong to the caller and live as long as its controllers need
            // it.
            if (!timers)
                timers = std::make_unique<FakeTimerFactory>();
            rig.server.answerWith(path, jsonAnswer(200, "{\"success\":true,\"data\":[]}", 120000));
        }
    }
};

BP_TEST_MAIN(TestCommunityRequests)
#include "test_community_requests.moc"
