// The controllers of challenges against the stand-in main server on 127.0.0.1: the event list's
// request and the time its statuses follow, the answers that fail it, a failed refresh that keeps
// the events; the leaderboard's rows (the name shown, the score, the server's order, "You" by
// username), the answers that fail it and a failed refresh that keeps the rows; an uploaded
// challenge result ranked on its event's leaderboard; and the subject choice's refusals.
#include "community_fixtures.h"
#include "main_server_rig.h"
#include "test_registry.h"

#include "community/challenge/challenge_events_controller.h"
#include "community/challenge/challenge_leaderboard_controller.h"
#include "community/challenge/select_challenge_courses_controller.h"
#include "content/readers/file_reader.h"
#include "core/network/network_request.h"
#include "core/network/url.h"
#include "exam/upload/upload_exam_result.h"
#include "fake_file_reader.h"
#include "fake_time.h"
#include "model/exam/exam.h"
#include "model/server/event.h"
#include "prepare/events/select_event_course_controller.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

const QString eventsPath = QStringLiteral("/api/offline-app/challenge/events");

// Builds the path of one event's leaderboard, the key under which leaderboardFailures replaces the
// answer. Event 3 gives "/api/offline-app/challenge/leader-board/3", the target that
// leaderboardRows spells out by hand.
QString leaderboardPath(qint64 event)
{
    return QStringLiteral("/api/offline-app/challenge/leader-board/%1").arg(event);
}

// One event of 60 minutes from 20:00 on 14 December 2026.
Json eventAtEight()
{
    // The course sits inside the session and the session inside the paper, so the ids have to
    // agree at each level: course 1 is also course_id 1, and session 101 is also course_session_id
    // 101.
    Json course { { "id", 1 }, { "course_code", "English" }, { "exam_content_id", 1 } };
    Json paper { { "id", 11 },
                 { "course_session_id", 101 },
                 { "num_of_questions", 20 },
                 { "topics", Json::array() },
                 { "course_session",
                   { { "id", 101 }, { "course_id", 1 }, { "session", "2019" }, { "course", course } } } };
    // The start plus 60 minutes puts the end at 21:00:00. The times in statusTime_data are chosen
    // around these two moments, so a change of start or duration changes the badges expected
    // there.
    return Json { { "id", 5 },
                  { "code", "EV5" },
                  { "title", "Evening Round" },
                  { "status", "active" },
                  { "num_of_subjects", 1 },
                  { "starts_at", "2026-12-14 20:00:00" },
                  { "duration", 60 },
                  { "event_courses", Json::array({ paper }) },
                  { "exam_content_id", 1 } };
}

// Wraps data in the server's envelope and gives the bytes of an answer. Data is written whatever
// its type, so a row can send an object where a list belongs.
QByteArray envelopeWith(const Json &data, const Json &time)
{
    Json body { { "success", true }, { "message", "ok" } };
    // A null time leaves the key out instead of sending a null, which is how the "no time" row
    // reaches the fallback to the clock.
    if (!time.is_null())
        body["time"] = time;
    body["data"] = data;
    return QByteArray::fromStdString(body.dump());
}

// Reads one role of every row as text, in row order, so that a whole column is compared at once.
// Flags come out as "true" and "false" and ranks as digits, which is why the expected lists hold
// strings.
QStringList column(const RowListModel *model, const char *role)
{
    QStringList out;
    for (int i = 0; i < model->count(); ++i)
        out << model->row(i).value(QString::fromLatin1(role)).toString();
    return out;
}

std::shared_ptr<Event> standInEvent(const MainStandIn &server, qint64 id)
{
    for (const Json &item : server.challengeEvents()) {
        if (item["id"].get<qint64>() == id)
            return std::make_shared<Event>(Event::fromJson(item));
    }
    return nullptr;
}

} // namespace

class TestChallengeControllers : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainServerRig> _rig;

private slots:
    // Qt Test calls this before each test function and again for each data row. A new rig each
    // time is what lets eventsRequest expect exactly one request.
    void init() { _rig = std::make_unique<MainServerRig>(); }
    // Runs after a failed test too, so the old rig is gone before init builds the next one.
    void cleanup() { _rig.reset(); }

    // The request names the first exam content and the package, both encoded as query values;
    // the stand-in's four challenges come back in its order.
    void eventsRequest()
    {
        MainServerRig &rig = *_rig;
        // The name holds spaces and an ampersand on purpose. Unencoded, the ampersand would end
        // the package value and start another parameter. It is set before the load, which builds
        // the request from it.
        rig.appState.package->name = QStringLiteral("utme & post-utme");
        ChallengeEventsController controller;
        QCOMPARE(controller.title(), QStringLiteral("JAMB UTME Challenge"));
        awaitTask(controller.load());
        QVERIFY2(controller.errorText().isEmpty(), qPrintable(controller.errorText()));
        // One load sends one request; a second one, for example a retry, would fail here.
        QCOMPARE(rig.server.requests().size(), 1);
        QCOMPARE(rig.server.requests().first().target,
                 QByteArray("/api/offline-app/challenge/events?exam_content_id=1&package=utme%20%26%20post-utme"));
        QCOMPARE(column(controller.events(), "title"),
                 (QStringList { "Weekend English Challenge", "Live UTME Mock", "November Speed Round",
                                "Quick Fire Challenge" }));
        QCOMPARE(column(controller.events(), "badge"),
                 (QStringList { "Upcoming", "Live now", "Completed", "Live now" }));
        // A count of one takes the singular and four the plural.
        QCOMPARE(column(controller.events(), "subjectsText"),
                 (QStringList { "1 subject", "4 subjects", "1 subject", "1 subject" }));
        QVERIFY(!controller.loading());
    }

    // The statuses follow the answer's time; the clock only when the answer has none. An answer
    // that cannot be read fails as a whole.
    void statusTime_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("badge"); // "" when the answer fails
        // All rows but the ones with faulty data share this event, live from 20:00:00 to 21:00:00,
        // so the time alone decides their badge.
        const Json events = Json::array({ eventAtEight() });
        QTest::newRow("server time 30 s into it") << envelopeWith(events, "2026-12-14 20:00:30") << "Live now";
        QTest::newRow("server time 30 s before it") << envelopeWith(events, "2026-12-14 19:59:30") << "Upcoming";
        // The time is 31 s past the end at 21:00:00. The row also shows that a "T" and
        // milliseconds are read as well as the form with a space.
        QTest::newRow("server time in ISO form") << envelopeWith(events, "2026-12-14T21:00:31.000") << "Completed";
        // The faked clock stands 30 minutes past the end. If the clock were used in spite of a
        // server time, the two rows above would read "Completed" as well.
        QTest::newRow("no time: the clock (21:30)") << envelopeWith(events, nullptr) << "Completed";
        // The events are good here, so the failure can come only from the time: an unreadable time
        // is not treated like a missing one and does not fall back to the clock.
        QTest::newRow("a bad time") << envelopeWith(events, "yesterday") << "";
        QTest::newRow("no data") << QByteArray(R"({"success":true,"time":"2026-12-14 20:00:30"})") << "";
        QTest::newRow("data not a list") << envelopeWith(Json::object(), "2026-12-14 20:00:30") << "";
        // The lambda is called on the spot and takes the title out of a copy, leaving the event of
        // the other rows whole.
        QTest::newRow("an event without its title") << envelopeWith(Json::array({ [] {
                                                                        Json e = eventAtEight();
                                                                        e.erase("title");
                                                                        return e;
                                                                    }() }),
                                                                    "2026-12-14 20:00:30")
                                                    << "";
        // The data is a valid empty list, so it is the flag that has to fail the answer. Without
        // that check this would pass as a list with no events.
        QTest::newRow("success false") << QByteArray(R"({"success":false,"message":"Closed","data":[]})") << "";
    }

    void statusTime()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, badge);
        MainServerRig &rig = *_rig;
        // The clock is replaced before the controller exists and stays so until the test ends, so
        // the load cannot see the real time.
        FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(21, 30)));
        rig.server.answerWith(eventsPath, jsonAnswer(200, body));
        ChallengeEventsController controller;
        awaitTask(controller.load());
        // An empty badge marks a row whose answer has to fail. This is a first load, so no events
        // may appear and no status time may be set.
        if (badge.isEmpty()) {
            QVERIFY(!controller.errorText().isEmpty());
            QCOMPARE(controller.events()->count(), 0);
            QVERIFY(!controller.statusTime());
        } else {
            QVERIFY2(controller.errorText().isEmpty(), qPrintable(controller.errorText()));
            QCOMPARE(column(controller.events(), "badge"), QStringList { badge });
        }
    }

    // Three stages at which a refresh can fail: no connection, an HTTP error, and an answer with
    // status 200 whose time cannot be read.
    void failedRefreshKeepsEvents_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("refused") << "refused";
        QTest::newRow("500") << "500";
        QTest::newRow("bad time") << "bad time";
    }

    void failedRefreshKeepsEvents()
    {
        QFETCH(QString, failure);
        MainServerRig &rig = *_rig;
        ChallengeEventsController controller;
        awaitTask(controller.load());
        QCOMPARE(controller.events()->count(), 4);
        // The last case sends an empty list with the bad time. A controller that replaced its
        // events before reading the time would drop to 0 rows, so this case checks that nothing is
        // taken over until the whole answer is read.
        if (failure == QLatin1String("refused"))
            MainServerRig::pointAt(MainServerRig::refusedAddress());
        else if (failure == QLatin1String("500"))
            rig.server.answerWith(eventsPath, jsonAnswer(500, R"({"success":false,"message":"Busy"})"));
        else
            rig.server.answerWith(eventsPath, jsonAnswer(200, envelopeWith(Json::array(), "soon")));
        awaitTask(controller.load());
        QVERIFY(!controller.errorText().isEmpty());
        // The model for the view and the list of event records have to stay in step, so both are
        // checked for the four events of the first load.
        QCOMPARE(controller.events()->count(), 4);
        QCOMPARE(controller.eventList().size(), std::size_t(4));
    }

    // The completed challenge's results: the name shown, the score, the rank and the podium,
    // in the server's order.
    void leaderboardRows()
    {
        MainServerRig &rig = *_rig;
        ChallengeLeaderboardController controller;
        // The event is set before the load because its id goes into the request's path. Its title
        // can be read at once, before any answer.
        controller.setEvent(*standInEvent(rig.server, MainStandIn::completedChallenge));
        QCOMPARE(controller.eventTitle(), QStringLiteral("November Speed Round"));
        awaitTask(controller.load());
        QVERIFY2(controller.errorText().isEmpty(), qPrintable(controller.errorText()));
        QCOMPARE(rig.server.requests().last().target, QByteArray("/api/offline-app/challenge/leader-board/3"));
        const RowListModel *rows = controller.entries();
        QCOMPARE(column(rows, "name"), (QStringList { "halima.s", "Adaeze Okafor", "tunde_b", "User", "chinedu" }));
        QCOMPARE(column(rows, "score"), (QStringList { "95%", "85%", "80%", "60%", "45%" }));
        // Ranks count from 1 in the order received, and the podium is the first three, so ranks 4
        // and 5 read "false".
        QCOMPARE(column(rows, "rank"), (QStringList { "1", "2", "3", "4", "5" }));
        QCOMPARE(column(rows, "podium"), (QStringList { "true", "true", "true", "false", "false" }));
        QCOMPARE(column(rows, "courseCodes"), (QStringList(5, QStringLiteral("English"))));
        // None of the names is the username of the learner the rig starts with, so no row is
        // marked.
        QCOMPARE(column(rows, "isYou"), (QStringList(5, QStringLiteral("false"))));
        QVERIFY(controller.hasPage());
    }

    // A row is the learner's own by the learner's username only.
    void you_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("username");
        // The index of the row to be marked, counted from 0, or -1 for none. Row 3 in a test's
        // name is therefore index 2.
        QTest::addColumn<int>("yourRow");
        QTest::newRow("username of row 3") << "Ngozi Eze"
                                           << "tunde_b" << 2;
        QTest::newRow("display name of row 2 only") << "Adaeze Okafor"
                                                    << "adaeze" << -1;
        // The username is compared with the name a row shows, so a learner whose username is
        // "Adaeze Okafor" matches index 1. The row above shows that the learner's display name
        // plays no part.
        QTest::newRow("username equal to another's name") << "Ngozi Eze"
                                                          << "Adaeze Okafor" << 1;
        // "User" is the text shown for an entry without any name. A learner with an empty username
        // must not be taken for that entry.
        QTest::newRow("no username: not the \"User\" row") << "Ngozi Eze"
                                                           << "" << -1;
    }

    void you()
    {
        QFETCH(QString, name);
        QFETCH(QString, username);
        QFETCH(int, yourRow);
        MainServerRig &rig = *_rig;
        User learner = MainServerRig::learner(MainServerRig::Profile::RegisteredBase);
        learner.name = name;
        learner.username = username;
        // The learner is in place before the controller is made and loads its rows.
        rig.setLearner(learner);
        ChallengeLeaderboardController controller;
        controller.setEvent(*standInEvent(rig.server, MainStandIn::completedChallenge));
        awaitTask(controller.load());
        // The full column is expected, not just the one row, so a second row marked by mistake
        // fails the test too.
        QStringList expected(5, QStringLiteral("false"));
        if (yourRow >= 0)
            expected[yourRow] = QStringLiteral("true");
        QCOMPARE(column(controller.entries(), "isYou"), expected);
    }

    // Answers that fail the leaderboard, after a good load: the rows held stay.
    void leaderboardFailures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        // The page is left open inside its data list. Each row adds an entry and then "]}}", which
        // closes the list, the page and the envelope in that order.
        const QByteArray page =
            R"({"current_page":1,"first_page_url":"u","last_page":1,"last_page_url":"u","path":"u","per_page":20,"total":1,"data":[)";
        // A valid entry of one subject. The row without total uses it unchanged, so that the
        // missing page key is the only fault.
        const QByteArray good =
            R"({"username":"a","duration":30,"exam_content_id":1,"score":3,"num_of_questions":5,"exam_courses":[{"course_session":{"id":101,"course_id":1,"session":"2019","course":{"id":1,"course_code":"English"}},"num_of_questions":5,"score":3}]})";
        // The text replaced runs on to "exam_courses" so that it matches the entry's own score
        // only. The subject has a score of 3 as well, and that one has to stay.
        QByteArray noScore = good;
        noScore.replace(R"("score":3,"num_of_questions":5,"exam_courses")", R"("num_of_questions":5,"exam_courses")");
        QTest::newRow("an entry without score")
            << QByteArray(R"({"success":true,"data":)" + page + noScore + "]}}") << 200;
        QByteArray noTotal = page;
        noTotal.replace(R"("total":1,)", "");
        QTest::newRow("a page without total")
            << QByteArray(R"({"success":true,"data":)" + noTotal + good + "]}}") << 200;
        QTest::newRow("no data") << QByteArray(R"({"success":true,"message":"ok"})") << 200;
        QTest::newRow("null data") << QByteArray(R"({"success":true,"data":null})") << 200;
        // The HTTP status is 200 here, so the failure has to come from the flag in the body; in
        // the "500" row the status is at fault as well.
        QTest::newRow("success false") << QByteArray(R"({"success":false,"message":"Hidden"})") << 200;
        QTest::newRow("500") << QByteArray(R"({"success":false})") << 500;
        QTest::newRow("not JSON") << QByteArray("<html>") << 200;
    }

    void leaderboardFailures()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        MainServerRig &rig = *_rig;
        ChallengeLeaderboardController controller;
        controller.setEvent(*standInEvent(rig.server, MainStandIn::completedChallenge));
        awaitTask(controller.load());
        QCOMPARE(controller.entries()->count(), 5);
        // The bad answer is set only after the good load, which has put five rows in place.
        rig.server.answerWith(leaderboardPath(MainStandIn::completedChallenge), jsonAnswer(status, body));
        // The spy starts after the first load, so it counts only the signals of the failed
        // refresh. The view learns of the error through this signal.
        QSignalSpy changes(&controller, &ChallengeLeaderboardController::errorTextChanged);
        awaitTask(controller.load());
        QVERIFY(!controller.errorText().isEmpty());
        QCOMPARE(controller.entries()->count(), 5);
        // The count alone would not show that the rows are the same ones, so the first name is
        // checked too.
        QCOMPARE(controller.entries()->row(0).value("name").toString(), QStringLiteral("halima.s"));
        QVERIFY(!controller.loading());
        QVERIFY(!changes.isEmpty());
    }

    // A challenge result uploaded as the exam engine sends it joins its event's leaderboard by its
    // score (a tie stays after the earlier entry) under the learner's username, marked "You"; the
    // same exam sent again replaces its entry.
    void uploadedResultIsRanked()
    {
        MainServerRig &rig = *_rig;
        const User learner = MainServerRig::learner(MainServerRig::Profile::RegisteredBase);
        // Sends the exam with the given score. The exam number is the same in each call, which is
        // what makes the second upload replace the first instead of adding an entry.
        auto upload = [&](qint64 score) {
            ExamResult result(3, MainStandIn::quickChallenge, 1, std::nullopt, QStringLiteral("challenge"),
                              QStringLiteral("exam"), 1, QStringLiteral("1event-challenge-4-123"), true, learner.name);
            result.score = score;
            result.num_of_questions = 5;
            ExamCourseResult english;
            english.title = QStringLiteral("English  - 2020");
            english.course_id = 1;
            english.course_session_id = 102;
            // The subject's score has to move with the result's, because the row's percentage is
            // worked out from the subjects: 4 of 5 questions gives 80%.
            english.score = score;
            english.num_of_questions = 5;
            result.examCourseResults.push_back(english);
            UploadExamResult uploader(result, learner, QStringLiteral("usr_1"));
            const Json body = awaitTask(uploader.buildParams());
            QVERIFY(!uploader.isIndividualExam());
            const ServerResult<Json> sent = awaitTask(NetworkRequest::postFor<Json>(Url::uploadExamResult(), body));
            QVERIFY2(sent.ok(), qPrintable(sent.error));
        };
        ChallengeLeaderboardController controller;
        controller.setEvent(*standInEvent(rig.server, MainStandIn::quickChallenge));

        // 4 of 5 is 80%, a tie with "kelechi", so the learner comes after that entry at index 2
        // and ahead of the 60%.
        upload(4);
        awaitTask(controller.load());
        QCOMPARE(column(controller.entries(), "name"),
                 (QStringList { "zainab.a", "kelechi", "ngozi", "Femi Adeyemi" }));
        QCOMPARE(column(controller.entries(), "isYou"), (QStringList { "false", "false", "true", "false" }));
        QCOMPARE(column(controller.entries(), "score"), (QStringList { "100%", "80%", "80%", "60%" }));
        QCOMPARE(column(controller.entries(), "courseCodes"),
                 (QStringList { "English", "Mathematics", "English", "English" }));

        // 5 of 5 is 100%, now a tie with "zainab.a", so the learner moves to index 1. The list
        // still has four names; a fifth would mean that the first upload was kept.
        upload(5);
        awaitTask(controller.load());
        QCOMPARE(column(controller.entries(), "name"),
                 (QStringList { "zainab.a", "ngozi", "kelechi", "Femi Adeyemi" }));
        // Index 1 is the learner's entry after the second upload. Its exam number and event come
        // back as sent, with the new score.
        const Exam &mine = controller.entryList()[1];
        QCOMPARE(mine.exam_no, std::optional<QString>(QStringLiteral("1event-challenge-4-123")));
        QCOMPARE(mine.event_id, std::optional<qint64>(MainStandIn::quickChallenge));
        QCOMPARE(mine.examResult->score, 5);
    }

    // "Start challenge" with the wrong number of subjects says how many, and with a paper that is
    // not installed names its subject; nothing starts either way.
    void startRefusals()
    {
        MainServerRig &rig = *_rig;
        FakeContent content; // exam content 1 holds nothing: every paper reads as not installed
        SelectEventCourseController chooser;
        SelectChallengeCoursesController controller;
        // The chooser is connected before the event is set, since setting the event is what gives
        // it the five subjects checked below. From then on both share one selection.
        controller.setChooser(&chooser);
        controller.setEvent(*standInEvent(rig.server, MainStandIn::liveChallenge));
        QCOMPARE(chooser.rowCount(), 5);
        QCOMPARE(chooser.selection(), controller.selection());
        // Three of the four subjects required, so the count is what stops the start.
        for (int row : { 1, 0, 2 })
            chooser.toggle(row);
        awaitTask(controller.start());
        QCOMPARE(MainServerRig::lastMessage(), QStringLiteral("You are to select 4 subjects"));
        // The fourth subject satisfies the count, and the check of the papers is reached. None of
        // the four is installed, yet the message names just one subject.
        chooser.toggle(4);
        awaitTask(controller.start());
        QCOMPARE(MainServerRig::lastMessage(),
                 QStringLiteral("Mathematics has no questions. Choose another paper or subject."));
        QVERIFY(!controller.loading());

        // The selection is unchanged and its papers are still not installed, but now the message
        // is about the learner. The learner is therefore checked before the papers.
        rig.setLearner(std::nullopt);
        awaitTask(controller.start());
        QCOMPARE(MainServerRig::lastMessage(), SelectChallengeCoursesController::noLearnerText);
    }
};

BP_TEST_MAIN(TestChallengeControllers)
#include "test_challenge_controllers.moc"
