// The challenge pages loaded from their QML in the root view's page stack, against the stand-in
// main server and the built-in sample content: the event cards in their three states, a tap on
// each kind of card, the leaderboard with its top three and the learner's row, a failed refresh
// that keeps what is shown, the subject choice's refusals and the start that replaces the choice
// with the exam page. With BP_SCREENSHOT_DIR set (under Xvfb) the views are saved as pictures,
// light and dark.
#include "asset_folder_fixture.h"
#include "screenshots.h"
#include "focus_shown.h"
#include "main_server_rig.h"
#include "qml_items.h"
#include "routed_root.h"
#include "core/routes/route_generator.h"
#include "core/routes/router.h"
#include "core/theme/app_theme.h"
#include "model/exam/exam.h"
#include "model/page_args/exam_page_args.h"
#include "model/server/event.h"
#include "support/asset_folder.h"
#include "test_registry.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QtTest>

class TestChallengeViews : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainServerRig> _rig;
    // Optional because the routes exist only between init() and cleanup(): emplace() builds them
    // in place and reset() removes them.
    std::optional<TestRoutes> _routes;
    std::unique_ptr<RoutedRoot> _root;

    QQuickItem *top() const { return topPage(); }
    // Searches only the page on top of the stack and looks anew on each call. After a push or pop
    // the same name is sought in another page, so waits should repeat the call rather than keep an
    // old pointer.
    QQuickItem *named(const QString &name) const { return itemNamed(top(), name); }
    // Two lookups, because names such as "eventAction" or "rankText" repeat in every card or row.
    // The parent's name, for example "challengeEventCard_2", picks which one is meant.
    QQuickItem *inside(const QString &parent, const char *name) const
    {
        return itemNamed(named(parent), QString::fromLatin1(name));
    }

    // The theme is set before the root is built, so the pages start in the wanted mode. QVERIFY
    // leaves by a plain return, so this helper has to be void, and a failed check ends only the
    // helper while the calling test goes on.
    void openRoot(bool dark)
    {
        Theme::instance().setModeName(dark ? "dark" : "light");
        _root = std::make_unique<RoutedRoot>();
        QVERIFY(_root->loaded());
    }
    bool click(QQuickItem *item) { return _root->click(item); }
    void shoot(const QString &name, bool dark) { QVERIFY(_root->shoot(name, dark)); }

private slots:
    // Runs once before all tests. The assets are taken from the data folder below BP_BUILD_DIR, so
    // the variable has to be set when the test is run by hand; unset, the path would be just
    // "/data".
    void initTestCase() { useAssetFolder(qEnvironmentVariable("BP_BUILD_DIR") + QStringLiteral("/data")); }

    void init()
    {
        // The server is built anew for each data row, so answers overridden by one row, such as
        // the failing leaderboard in road(), cannot reach the next.
        _rig = std::make_unique<MainServerRig>();
        // The exam page itself is the exam engine's: a stand-in page shows what it was given.
        _routes.emplace(QStringList { QStringLiteral("/exam-page") });
    }

    void cleanup()
    {
        // The window goes first, so that no page is left when the server and the routes it works
        // with are taken away.
        _root.reset();
        _rig.reset();
        _routes.reset();
        // The theme outlives the window. Without this a dark row would leave its mode to a
        // following test that sets none.
        Theme::instance().setModeName("light");
    }

    void road_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    // From the list to the leaderboard and back, then to the subject choice and the exam.
    void road()
    {
        QFETCH(bool, dark);
        MainServerRig &rig = *_rig;
        User learner = MainServerRig::learner(MainServerRig::Profile::RegisteredBase);
        // Changed on the copy before the rig takes it. The exam at the end is still expected to
        // carry "Ngozi Eze", so its user name does not come from this field.
        learner.username = QStringLiteral("chinedu");
        rig.setLearner(learner);
        openRoot(dark);

        Router::instance().push(QStringLiteral("list-challenge-events"));
        QTRY_VERIFY(itemShown(named("challengeEventsList")));
        QCOMPARE(top()->property("title").toString(), QStringLiteral("JAMB UTME Challenge"));
        const QStringList badges { "Upcoming", "Live now", "Completed", "Live now" };
        const QStringList actions { "Not open yet", "Start challenge", "View leaderboard", "Start challenge" };
        for (int i = 0; i < 3; ++i) {
            const QString card = QStringLiteral("challengeEventCard_%1").arg(i);
            // The list can be shown before its cards exist, so each card is waited for. Once it is
            // there, its texts are compared without a retry.
            QTRY_VERIFY(named(card));
            QCOMPARE(itemText(inside(card, "statusBadgeText")), badges[i]);
            QCOMPARE(itemText(inside(card, "eventActionText")), actions[i]);
            QVERIFY(itemShown(inside(card, "startLine")));
        }
        // The spoken text joins title, badge and action into sentences, so a change to any of the
        // three wordings has to be made here too.
        QCOMPARE(named("challengeEventCard_0")->property("accessibleText").toString(),
                 QStringLiteral("Weekend English Challenge. Upcoming. Not open yet."));
        shoot(QStringLiteral("challenge_events"), dark);

        // Completed: the leaderboard, the learner's row marked.
        QVERIFY(click(inside(QStringLiteral("challengeEventCard_2"), "eventAction")));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("list-challenge-leaderboard-page"));
        QTRY_VERIFY(itemShown(named("leaderboardList")));
        // The subtitle names the event, which shows that the tapped card's own event was handed to
        // the page.
        QCOMPARE(top()->property("subtitle").toString(), QStringLiteral("See top performers in November Speed Round"));
        // The fifth row is the learner's. Waiting for it means the rows before it, checked next,
        // can be read as well.
        QTRY_VERIFY(named("leaderboardRow_4"));
        QCOMPARE(itemText(inside("leaderboardRow_0", "rankText")), QStringLiteral("#1"));
        QCOMPARE(itemText(inside("leaderboardRow_0", "entryName")), QStringLiteral("halima.s"));
        QCOMPARE(itemText(inside("leaderboardRow_0", "entryScore")), QStringLiteral("95%"));
        QCOMPARE(itemText(inside("leaderboardRow_3", "entryName")), QStringLiteral("User"));
        // Checked on both a foreign row and the learner's, so a chip shown on every row would
        // fail.
        QVERIFY(!itemShown(inside("leaderboardRow_0", "youChip")));
        QVERIFY(itemShown(inside("leaderboardRow_4", "youChip")));
        shoot(QStringLiteral("challenge_leaderboard"), dark);
        // The podium's colour follows a switch of the theme with the page open, and back.
        const auto firstRankColour = [&] {
            return inside("leaderboardRow_0", "rankText")->property("color").value<QColor>();
        };
        const QColor lightGold(QStringLiteral("#B7791F"));
        const QColor darkGold(QStringLiteral("#F6C453"));
        QCOMPARE(firstRankColour(), dark ? darkGold : lightGold);
        Theme::instance().setModeName(dark ? "light" : "dark");
        // Compared at once, without a retry: the colour has to be bound to the theme and change
        // within the call that switches it.
        QCOMPARE(firstRankColour(), dark ? lightGold : darkGold);
        // Switched back so that the rest of the row, with its later pictures, runs in the mode the
        // row asked for.
        Theme::instance().setModeName(dark ? "dark" : "light");
        QCOMPARE(firstRankColour(), dark ? darkGold : lightGold);

        // A failed refresh keeps the rows on screen.
        rig.server.answerWith(QStringLiteral("/api/offline-app/challenge/leader-board/3"),
                              StandInServer::Reply::json(R"({"success":false,"message":"Busy"})", 500));
        QVERIFY(click(itemNamed(top(), QStringLiteral("refreshLeaderboard"), ItemVisibility::VisibleOnly)));
        // The error text is awaited first. "loading" is also false before a refresh starts, so on
        // its own it would not show that the failed answer had arrived.
        QTRY_VERIFY(!top()->property("controller").value<QObject *>()->property("errorText").toString().isEmpty());
        QTRY_VERIFY(!top()->property("controller").value<QObject *>()->property("loading").toBool());
        // The controller holds an error at this point, yet the list stays and the error state
        // stays hidden: the error state does not follow from the error text alone.
        QVERIFY(itemShown(named("leaderboardList")));
        QVERIFY(!itemShown(named("leaderboardError")));
        Router::instance().pop();
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("list-challenge-events"));

        // Upcoming: a message, nothing opens.
        QVERIFY(click(named("challengeEventCard_0")));
        // Compared without waiting, as the refusal comes straight from the tap and needs no answer
        // from the server.
        QCOMPARE(MainServerRig::lastMessage(), QStringLiteral("This event has not been activated yet"));
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("list-challenge-events"));

        // Live: the subject choice.
        QVERIFY(click(named("challengeEventCard_1")));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("select-challenge-courses"));
        QTRY_VERIFY(itemShown(named("eventCourseRow4")));
        QCOMPARE(top()->property("subtitle").toString(), QStringLiteral("Build your challenge exam lineup"));
        // Tapped out of list order on purpose: 1, 0, 2. The exam's subjects are later expected in
        // this order of choice.
        for (const char *row : { "eventCourseRow1", "eventCourseRow0", "eventCourseRow2" })
            QVERIFY(click(named(QString::fromLatin1(row))));
        // Three subjects are chosen at this point, one short of four, so the count is refused
        // before any paper is looked at.
        QVERIFY(click(named("startChallengeButton")));
        QCOMPARE(MainServerRig::lastMessage(), QStringLiteral("You are to select 4 subjects"));
        // A paper not installed on this device is refused by its subject's name.
        QVERIFY(click(named("eventCourseRow4")));
        QVERIFY(click(named("startChallengeButton")));
        // Waited for, unlike the refusal of the count, because it may come some time after the
        // tap.
        QTRY_COMPARE(MainServerRig::lastMessage(),
                     QStringLiteral("Literature has no questions. Choose another paper or subject."));
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("select-challenge-courses"));
        // A second tap takes the refused subject out again. The choice stayed as it was after the
        // refusal, so this leaves three and the next tap makes four.
        QVERIFY(click(named("eventCourseRow4")));
        QVERIFY(click(named("eventCourseRow3")));
        QCOMPARE(itemText(named("selectedChip")), QStringLiteral("4 selected"));
        shoot(QStringLiteral("challenge_subjects"), dark);

        QVERIFY(click(named("startChallengeButton")));
        // The whole stack is compared: the subject choice is gone from it, so going back from the
        // exam leads to the event list and not to a choice already used.
        QTRY_COMPARE(Router::instance().routeNames(), (QStringList { "start", "list-challenge-events", "/exam-page" }));
        const ExamPageDto dto = top()->property("routeArgument").value<ExamPageDto>();
        QVERIFY(dto.exam);
        const Exam &exam = *dto.exam;
        QCOMPARE(exam.examType, QStringLiteral("challenge"));
        QVERIFY2(exam.reference.startsWith(QStringLiteral("1event-challenge-2-")), qPrintable(exam.reference));
        // The fixed prefix alone is not enough; something has to follow it.
        QVERIFY(exam.reference.size() > QStringLiteral("1event-challenge-2-").size());
        QVERIFY(exam.shuffle);
        QCOMPARE(exam.mode, QStringLiteral("exam"));
        QCOMPARE(exam.duration, 60);
        // The time left is in seconds and the duration in minutes: 60 x 60 = 3600, so the exam
        // starts with its full time.
        QCOMPARE(exam.timeRemaining, 3600);
        QCOMPARE(exam.exam_content_id, 1);
        QCOMPARE(exam.event_id, std::optional<qint64>(MainStandIn::liveChallenge));
        QVERIFY(exam.event);
        QCOMPARE(exam.username, QStringLiteral("Ngozi Eze"));
        QStringList order;
        QList<qint64> counts;
        for (const ExamCourse &subject : exam.exam_courses) {
            order << subject.course.course_code;
            counts << subject.num_of_questions;
            // The count, the questions and the activity records have to agree for each subject.
            // When a paper holds fewer questions than the event asks for, the count is lowered to
            // what is there.
            QCOMPARE(qint64(subject.questions->size()), subject.num_of_questions);
            QCOMPARE(qint64(subject.questionActivities->size()), subject.num_of_questions);
        }
        // The order of the taps, with the refused Literature gone: row 1, row 0, row 2 and last
        // row 3.
        QCOMPARE(order, (QStringList { "Mathematics", "English", "Physics", "Chemistry" }));
        QCOMPARE(counts, (QList<qint64> { 50, 40, 40, 40 })); // 60 asked of the 50 of paper 201
    }

    // On a short window the list's scroll bar stands beside the cards, not over their right edge.
    // The events' actions by the keys alone, in a window too low for the cards: Tab (or Shift+Tab
    // round the other way) reaches every action, each in view and showing its focus at 3:1, and
    // Space or Return on the completed event's opens its leaderboard.
    void eventActionsByKeys_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QSize>("size");
        // Keys travel as int and are cast back when sent. Return and Enter are two keys in Qt, the
        // second being the one on the number pad, so each has a row.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("backwards");
        QTest::newRow("Space") << false << QSize(1280, 420) << int(Qt::Key_Space) << false;
        QTest::newRow("dark, Return") << true << QSize(600, 420) << int(Qt::Key_Return) << false;
        QTest::newRow("dark, Shift+Tab, Enter") << true << QSize(420, 520) << int(Qt::Key_Enter) << true;
    }
    void eventActionsByKeys()
    {
        QFETCH(bool, dark);
        QFETCH(QSize, size);
        QFETCH(int, key);
        QFETCH(bool, backwards);
        Theme::instance().setModeName(dark ? "dark" : "light");
        // Built here and not through openRoot(), which takes no size: these windows have to be too
        // low for the cards.
        _root = std::make_unique<RoutedRoot>(size);
        QVERIFY(_root->loaded());
        Router::instance().push(QStringLiteral("list-challenge-events"));
        QTRY_VERIFY(itemShown(named("challengeEventsList")));
        QTRY_VERIFY(named(QStringLiteral("challengeEventCard_2")));
        QQuickItem *wanted = inside(QStringLiteral("challengeEventCard_2"), "eventAction");
        QVERIFY(wanted);
        // The first callback gives the action's text for an event action and an empty string for
        // any other item that takes the focus. The second ends the walk at the completed event's
        // action, compared by pointer because all actions share one object name.
        const FocusWalk walk = tabShowingFocus(
            _root->window(),
            [](QQuickItem *focused) {
                return focused->objectName() == QLatin1String("eventAction")
                    ? itemText(itemNamed(focused, QStringLiteral("eventActionText")))
                    : QString();
            },
            [&](QQuickItem *focused) { return focused == wanted; }, 40, backwards);
        QVERIFY2(walk.fault().isEmpty(), qPrintable(walk.fault()));
        // The width goes into the picture's name, so the two dark rows, 600 and 420 wide, do not
        // overwrite each other.
        shoot(QStringLiteral("challenge_action_focus_%1").arg(size.width()), dark);
        // Sent to the window and not to the item, so it reaches the action only if the action
        // really holds the focus.
        QTest::keyClick(&_root->window(), Qt::Key(key));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("list-challenge-leaderboard-page"));
        // The route alone could belong to any event; the subtitle proves that the focused card's
        // event was opened.
        QTRY_COMPARE(top()->property("subtitle").toString(),
                     QStringLiteral("See top performers in November Speed Round"));
    }

    void theScrollBarStandsBesideTheCards_data() { road_data(); }
    void theScrollBarStandsBesideTheCards()
    {
        QFETCH(bool, dark);
        _rig->setLearner(MainServerRig::learner(MainServerRig::Profile::RegisteredBase));
        openRoot(dark);
        _root->view().window().resize(1280, 420);
        // The root item is sized along with the window, so that the page is laid out for a height
        // of 420 and its list has to scroll.
        _root->view().root()->setSize(QSizeF(1280, 420));
        Router::instance().push(QStringLiteral("list-challenge-events"));
        QTRY_VERIFY(itemShown(named("challengeEventsList")));
        QTRY_VERIFY(named("challengeEventCard_0"));
        // Positions are compared below, so the page must have stopped moving first.
        QVERIFY(waitSettled(top()));
        // Without a scroll bar on show the list of overlaps would be empty and the test would pass
        // without having checked anything.
        QTRY_VERIFY(!shownVerticalScrollBars(top()).isEmpty());
        const QStringList over = scrollBarsOver(top(), named("challengeEventCard_0"));
        QVERIFY2(over.isEmpty(), qPrintable(over.join("; ")));
        shoot(QStringLiteral("challenge_events_scrolling"), dark);
    }

    // A leaderboard without entries says so.
    void emptyLeaderboard()
    {
        MainServerRig &rig = *_rig;
        openRoot(false);
        std::shared_ptr<Event> upcoming;
        // The event is taken from the server's own list, so its id is one that the server knows.
        // The check after the loop guards against a list without it.
        for (const Json &item : rig.server.challengeEvents()) {
            if (item["id"].get<qint64>() == MainStandIn::upcomingChallenge)
                upcoming = std::make_shared<Event>(Event::fromJson(item));
        }
        QVERIFY(upcoming);
        // Opened by its route, because a tap on an upcoming event's card shows only a message and
        // never leads here.
        Router::instance().push(QStringLiteral("list-challenge-leaderboard-page"), QVariant::fromValue(upcoming));
        QTRY_VERIFY(itemShown(named("leaderboardEmpty")));
        QCOMPARE(named("leaderboardEmpty")->property("title").toString(), QStringLiteral("No leaderboard entries yet"));
        QCOMPARE(named("leaderboardEmpty")->property("message").toString(),
                 QStringLiteral("Results will appear after students complete this challenge."));
        QVERIFY(!itemShown(named("leaderboardList")));
    }

    // A list that could not be loaded shows the error state; "Try again" loads it.
    void eventsError()
    {
        MainServerRig &rig = *_rig;
        // Has to come before the push: the page loads when it opens, and the first load is the one
        // that must fail.
        MainServerRig::pointAt(MainServerRig::refusedAddress());
        openRoot(false);
        Router::instance().push(QStringLiteral("list-challenge-events"));
        QTRY_VERIFY(itemShown(named("challengesError")));
        QCOMPARE(named("challengesError")->property("title").toString(), QStringLiteral("Unable to load challenges"));
        QCOMPARE(named("challengesError")->property("message").toString(),
                 QStringLiteral("Check your connection and try again."));
        // The address is put right before the tap, so the retry goes to the running server. The
        // same page then changes from error to list without being opened again.
        MainServerRig::pointAt(rig.server.baseUrl().toString());
        QVERIFY(click(itemNamed(named("challengesError"), QStringLiteral("emptyAction"), ItemVisibility::VisibleOnly)));
        QTRY_VERIFY(itemShown(named("challengeEventsList")));
    }
};

BP_TEST_MAIN(TestChallengeViews)
#include "test_challenge_views.moc"
