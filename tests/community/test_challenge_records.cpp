// The records of challenges: a leaderboard entry as the main server sends it (the name shown,
// the totals, the score of a row, the keys that fail an answer, the page around the entries),
// the card of an event at the server's time, and the count message of the subject choice.
#include "community/challenge/challenge_events_controller.h"
#include "community/challenge/select_challenge_courses_controller.h"
#include "model/exam/exam.h"
#include "model/server/event.h"
#include "model/server/leaderboard_entry.h"
#include "test_registry.h"

#include <QtTest>

namespace {

// A paper with its course nested inside. The course id is written twice, as course_id and as the
// course's own id, and both come from the same argument.
Json paper(qint64 sessionId, qint64 courseId, const char *code)
{
    return Json { { "id", sessionId },
                  { "course_id", courseId },
                  { "session", "2019" },
                  { "course", { { "id", courseId }, { "course_code", code } } } };
}

// Mind the order of the last two arguments: questions, then score, so (40, 17) is 17 of 40. The id
// is ten times the session's, 201 giving 2010, so that a test can tell the two apart.
Json subject(qint64 sessionId, qint64 courseId, const char *code, qint64 questions, qint64 score)
{
    return Json { { "id", sessionId * 10 },
                  { "exam_id", 77 },
                  { "course_session", paper(sessionId, courseId, code) },
                  { "num_of_questions", questions },
                  { "score", score } };
}

// An entry of two subjects: English 17 of 40 and Mathematics 33 of 40.
Json entry()
{
    // The totals agree with the subjects: 17 + 33 is 50, and 40 + 40 is 80. Tests that change only
    // a subject leave these totals as they are.
    return Json { { "username", "ada_l" },
                  { "name", "Ada Lovelace" },
                  { "duration", 60 },
                  { "exam_content_id", 1 },
                  { "exam_no", "EV-22" },
                  { "event_id", 4 },
                  { "score", 50 },
                  { "num_of_questions", 80 },
                  { "exam_courses",
                    Json::array({ subject(101, 1, "English", 40, 17), subject(201, 2, "Mathematics", 40, 33) }) } };
}

// Puts entries into a page with every key the reader asks for. The counts stay at 1 whatever is
// passed in, so two entries or none can be read only because they are not held against the list.
Json pageOf(Json entries)
{
    return Json { { "current_page", 1 },
                  { "data", std::move(entries) },
                  { "first_page_url", "http://127.0.0.1/lb?page=1" },
                  { "from", 1 },
                  { "last_page", 1 },
                  { "last_page_url", "http://127.0.0.1/lb?page=1" },
                  { "next_page_url", nullptr },
                  { "path", "http://127.0.0.1/lb" },
                  { "per_page", 20 },
                  { "prev_page_url", nullptr },
                  { "to", 1 },
                  { "total", 1 } };
}

// Applies a change written as "key=value" (value as JSON) or "-key" (removed) to an object; a
// dotted key reaches into the first subject ("exam_courses.score").
void edit(Json &json, const QString &change)
{
    // The sign in front decides between the two forms. A removal uses the rest of the text as its
    // key; a change takes the part before the first "=".
    const bool remove = change.startsWith(QLatin1Char('-'));
    const QString keyPath = remove ? change.mid(1) : change.section(QLatin1Char('='), 0, 0);
    Json *target = &json;
    QString key = keyPath;
    // The offsets are the lengths of the prefixes: 13 for "exam_courses." and 15 for
    // "course_session.". So "-exam_courses.course_session.course" ends as the key "course" in the
    // paper of the first subject. A plain "exam_courses={}" has no dot and replaces the whole
    // list.
    if (keyPath.startsWith(QLatin1String("exam_courses."))) {
        target = &json["exam_courses"][0];
        key = keyPath.mid(13);
        if (key.startsWith(QLatin1String("course_session."))) {
            target = &(*target)["course_session"];
            key = key.mid(15);
        }
    }
    // The value is parsed as JSON, so its type is part of the change: name=5 sets a number,
    // score="50" with its quotes a string, and username=null a null.
    if (remove)
        target->erase(key.toStdString());
    else
        (*target)[key.toStdString()] = Json::parse(change.section(QLatin1Char('='), 1).toStdString());
}

// An event with id 9 and no papers. Without startsAt it has no start at all, which is a case of
// its own for the card and not the same as a bad time.
Event challengeEvent(const char *status, std::optional<QString> startsAt, qint64 minutes, qint64 subjects = 4)
{
    Event made(9, QStringLiteral("EV9"), QStringLiteral("Live UTME Mock"), QString::fromLatin1(status), subjects,
               std::chrono::minutes(minutes), {}, 1);
    made.starts_at = std::move(startsAt);
    return made;
}

} // namespace

// These tests need no server: they build JSON or an event, pass it to the static functions that
// read or format it, and compare the result. The helpers above give valid input, and each failing
// row spoils one thing in it.
class TestChallengeRecords : public QObject
{
    Q_OBJECT

private slots:
    // The entry is a review exam of type "challenge" whose result carries the server's totals and
    // one result per subject, nothing marked.
    void entryIsAReviewExamWithTotals()
    {
        const Exam exam = LeaderboardEntry::fromJson(entry());
        QCOMPARE(exam.examType, QStringLiteral("challenge"));
        QCOMPARE(exam.mode, QStringLiteral("review"));
        QCOMPARE(exam.username, QStringLiteral("ada_l"));
        QCOMPARE(exam.duration, 60);
        QCOMPARE(exam.exam_content_id, 1);
        QCOMPARE(exam.exam_no, std::optional<QString>(QStringLiteral("EV-22")));
        QCOMPARE(exam.event_id, std::optional<qint64>(4));
        // The subjects keep the order in which the entry lists them, so index 1 is Mathematics
        // here and below.
        QCOMPARE(exam.exam_courses.size(), std::size_t(2));
        QCOMPARE(exam.exam_courses[1].course.course_code, QStringLiteral("Mathematics"));
        QCOMPARE(exam.exam_courses[1].course_session->id, 201);
        QCOMPARE(exam.exam_courses[1].num_of_questions, 40);
        // The subject's own id, 201 * 10, and not the id of its paper, which is checked above as
        // 201.
        QCOMPARE(exam.exam_courses[1].id, std::optional<qint64>(2010));
        QCOMPARE(exam.exam_courses[1].exam_id, std::optional<qint64>(77));
        // An entry carries scores but no questions, so the list is left unset and not merely
        // empty.
        QVERIFY(!exam.exam_courses[1].questions);

        QVERIFY(exam.examResult);
        const ExamResult &result = *exam.examResult;
        QCOMPARE(result.score, 50);
        QCOMPARE(result.num_of_questions, 80);
        QCOMPARE(result.num_of_courses, 2);
        QCOMPARE(result.exam_type, QStringLiteral("challenge"));
        // 17 of 40 is 42.5 and 33 of 40 is 82.5. The percentage of a row is the mean of these,
        // 62.5, so this field must not be shown as it stands.
        QCOMPARE(result.score_percent, 125.0); // 42.5 + 82.5: the stored figure is the sum
        QCOMPARE(result.examCourseResults.size(), std::size_t(2));
        const ExamCourseResult &english = result.examCourseResults[0];
        QCOMPARE(english.course_id, 1);
        QCOMPARE(english.course_session_id, std::optional<qint64>(101));
        QCOMPARE(english.score, 17);
        QCOMPARE(english.num_of_questions, 40);
        // The entry sends neither visited nor attempted, nor a time spent; the first two are
        // filled with 1 and the time with 0.
        QCOMPARE(english.visited, 1);
        QCOMPARE(english.attempted, 1);
        QCOMPARE(english.time_spent, 0);
        QVERIFY(english.title.isEmpty());
        QVERIFY(english.reference.isEmpty());
        QVERIFY(english.topic_results.empty());
        // The activities are held through a pointer, which has to be set even when there are none,
        // as it is followed without a check here.
        QVERIFY(english.question_activities->empty());
        QCOMPARE(LeaderboardEntry::courseCodes(exam), QStringLiteral("English, Mathematics"));
    }

    void nameShown_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("name");
        QTest::newRow("username and name") << QStringList {} << "ada_l";
        QTest::newRow("only name") << QStringList { "-username" } << "Ada Lovelace";
        // A null counts as missing and does not fail the entry, unlike a value of the wrong type.
        QTest::newRow("null username") << QStringList { "username=null" } << "Ada Lovelace";
        QTest::newRow("neither") << QStringList { "-username", "-name" } << "User";
        // Empty texts are passed over as well, so a row is never left without a name: it falls
        // back to "User".
        QTest::newRow("both empty") << QStringList { "username=\"\"", "name=\"\"" } << "User";
    }

    void nameShown()
    {
        QFETCH(QStringList, changes);
        QFETCH(QString, name);
        Json json = entry();
        for (const QString &change : changes)
            edit(json, change);
        // The name chosen is stored in the exam's username, whichever key it came from. Readers of
        // the exam cannot tell a real username from a name put in its place.
        QCOMPARE(LeaderboardEntry::fromJson(json).username, name);
    }

    // The row's score: the mean of the subjects' percentages (each to the nearest 0.05), whole,
    // halves away from zero.
    void scoreText_data()
    {
        QTest::addColumn<QList<int>>("scores"); // score, questions, score, questions, ...
        QTest::addColumn<QString>("shown");
        // 42.5 and 82.5 add up to 125, and half of that is 62.5, which goes up to 63.
        QTest::newRow("17/40 and 33/40: 62.5") << QList<int> { 17, 40, 33, 40 } << "63%";
        QTest::newRow("one of 8: 12.5") << QList<int> { 1, 8 } << "13%";
        // 2 of 3 is 66.67, to the nearest 0.05 it is 66.65, and as a whole number 67.
        QTest::newRow("two of 3: 66.65") << QList<int> { 2, 3 } << "67%";
        QTest::newRow("one of 3: 33.35") << QList<int> { 1, 3 } << "33%";
        QTest::newRow("full marks, four subjects") << QList<int> { 40, 40, 44, 44, 40, 40, 40, 40 } << "100%";
        // A subject without questions is divided by 1 instead of 0, so 0 of 0 is 0%.
        QTest::newRow("0 of 0 counts against 1") << QList<int> { 0, 0 } << "0%";
        // 3 divided by 1 is 300%; the figure is not capped at 100.
        QTest::newRow("3 of 0 counts against 1") << QList<int> { 3, 0 } << "300%";
        // 23 of 160 is 14.375, halfway between the steps 14.35 and 14.40. Both of them give 14, so
        // the result does not depend on which one is taken.
        QTest::newRow("0.05 steps: 14.375 and 14.375") << QList<int> { 23, 160, 23, 160 } << "14%";
        // With no subjects there is nothing to take a mean of, and the text is 0% instead of a
        // division by zero.
        QTest::newRow("no subjects") << QList<int> {} << "0%";
    }

    void scoreText()
    {
        QFETCH(QList<int>, scores);
        QFETCH(QString, shown);
        Json json = entry();
        // Only the subjects are replaced. The entry's totals stay at 50 of 80, which would give
        // 63% in every row, so the other results show that the totals are not used.
        json["exam_courses"] = Json::array();
        // Takes the list in pairs, score first, and swaps them for subject, which wants the
        // questions first. An empty list skips the loop and leaves no subjects.
        for (int i = 0; i + 1 < scores.size(); i += 2)
            json["exam_courses"].push_back(subject(101 + i, 1 + i, "S", scores[i + 1], scores[i]));
        QCOMPARE(LeaderboardEntry::scoreText(LeaderboardEntry::fromJson(json)), shown);
    }

    void entryThatFails_data()
    {
        QTest::addColumn<QString>("change");
        // The key the error has to name, so that a row cannot pass because of some other fault in
        // the entry.
        QTest::addColumn<QString>("key");
        QTest::newRow("no score") << "-score"
                                  << "score";
        // A number in quotes is refused, not converted.
        QTest::newRow("score as text") << "score=\"50\""
                                       << "score";
        QTest::newRow("no num_of_questions") << "-num_of_questions"
                                             << "num_of_questions";
        QTest::newRow("no duration") << "-duration"
                                     << "duration";
        QTest::newRow("no exam_content_id") << "-exam_content_id"
                                            << "exam_content_id";
        QTest::newRow("no exam_courses") << "-exam_courses"
                                         << "exam_courses";
        QTest::newRow("exam_courses not a list") << "exam_courses={}"
                                                 << "exam_courses";
        QTest::newRow("name as a number") << "name=5"
                                          << "name";
        // The error names the key within the subject, without "exam_courses" in front, so it reads
        // the same as for the entry's own score.
        QTest::newRow("subject without score") << "-exam_courses.score"
                                               << "score";
        QTest::newRow("subject without num_of_questions") << "-exam_courses.num_of_questions"
                                                          << "num_of_questions";
        QTest::newRow("subject without course_session") << "-exam_courses.course_session"
                                                        << "course_session";
        // The session is there but its course is not, and this time the error gives the path from
        // the subject, "course_session.course".
        QTest::newRow("paper without its course") << "-exam_courses.course_session.course"
                                                  << "course_session.course";
    }

    void entryThatFails()
    {
        QFETCH(QString, change);
        QFETCH(QString, key);
        Json json = entry();
        // The username goes first, so that the name is what the entry would have to be shown by
        // and its wrong type counts.
        if (change == QLatin1String("name=5"))
            json.erase("username");
        edit(json, change);
        try {
            LeaderboardEntry::fromJson(json);
            // QFAIL records the failure and returns, so an entry read by mistake does not reach
            // the catch. An exception of another type is not caught here either and would not
            // count as the expected refusal.
            QFAIL("the entry was read");
        } catch (const JsonTypeError &error) {
            QCOMPARE(error.key(), key);
        }
    }

    // A page keeps the server's order (a later, better entry stays later); a missing page key
    // or one bad entry fails the whole page.
    void page()
    {
        // English drops to 1 of 40, which makes this entry 42.5 against 62.5 for the next. Sorting
        // by score would swap the two.
        Json low = entry();
        low["username"] = "first";
        low["exam_courses"][0]["score"] = 1;
        Json high = entry();
        high["username"] = "second";
        const std::vector<Exam> entries = LeaderboardEntry::pageFromJson(pageOf(Json::array({ low, high })));
        QCOMPARE(entries.size(), std::size_t(2));
        QCOMPARE(entries[0].username, QStringLiteral("first"));
        QCOMPARE(entries[1].username, QStringLiteral("second"));
        // An empty list is a valid page without entries, even though the page's total says 1.
        QVERIFY(LeaderboardEntry::pageFromJson(pageOf(Json::array())).empty());
    }

    void pageThatFails_data()
    {
        // Three forms share this column: a key to take out of the page, an empty text for a page
        // with a bad entry, and a text with "=" for a changed per_page.
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QString>("key");
        QTest::newRow("no data") << "data"
                                 << "data";
        QTest::newRow("no total") << "total"
                                  << "total";
        QTest::newRow("no per_page") << "per_page"
                                     << "per_page";
        QTest::newRow("no path") << "path"
                                 << "path";
        QTest::newRow("a bad entry") << ""
                                     << "score";
        // 20.0 is a whole number in value but a real in type, and the reader asks for an integer.
        QTest::newRow("per_page as a real") << "per_page=20.0"
                                            << "per_page";
    }

    void pageThatFails()
    {
        QFETCH(QString, removed);
        QFETCH(QString, key);
        Json bad = entry();
        bad.erase("score");
        // The bad entry comes second, after a good one, so the test shows that entries already
        // read are not returned when a later one fails.
        Json json = pageOf(Json::array({ entry(), removed.isEmpty() ? bad : entry() }));
        // The text after "=" is not parsed here: any such row sets per_page to the real 20.0.
        if (removed.contains(QLatin1Char('=')))
            json["per_page"] = 20.0;
        else if (!removed.isEmpty())
            json.erase(removed.toStdString());
        try {
            LeaderboardEntry::pageFromJson(json);
            QFAIL("the page was read");
        } catch (const JsonTypeError &error) {
            QCOMPARE(error.key(), key);
        }
    }

    // The status of a card at the server's time compares exact times: a start 30 s ahead is still
    // upcoming, and 30 s past start + duration is over.
    void card_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("startsAt");
        QTest::addColumn<int>("secondsFromStart"); // the server time minus the start
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("actionText");
        QTest::addColumn<QString>("startLine");
        QTest::newRow("starts in 61 s") << "active"
                                        << "2026-12-14 20:00:00" << -61 << "Upcoming"
                                        << "Not open yet"
                                        << "2026-12-14 20:00:00";
        // A comparison by whole minutes could take these 30 s for no difference at all and open
        // the event early.
        QTest::newRow("starts in 30 s") << "active"
                                        << "2026-12-14 20:00:00" << -30 << "Upcoming"
                                        << "Not open yet"
                                        << "2026-12-14 20:00:00";
        // The start itself belongs to the event, so a difference of 0 is already live.
        QTest::newRow("at its start") << "active"
                                      << "2026-12-14 20:00:00" << 0 << "Live now"
                                      << "Start challenge"
                                      << "2026-12-14 20:00:00";
        // The end belongs to it too: 3600 s is exactly the 60 minutes and still live. The next row
        // is 30 s further on and is over.
        QTest::newRow("60 min into 60") << "active"
                                        << "2026-12-14 20:00:00" << 3600 << "Live now"
                                        << "Start challenge"
                                        << "2026-12-14 20:00:00";
        QTest::newRow("60 min 30 s into 60") << "active"
                                             << "2026-12-14 20:00:00" << 3630 << "Completed"
                                             << "View leaderboard"
                                             << "2026-12-14 20:00:00";
        // The status "ended" wins over the time: an hour before its start the event is completed,
        // not upcoming.
        QTest::newRow("ended before its start") << "ended"
                                                << "2026-12-14 20:00:00" << -3600 << "Completed"
                                                << "View leaderboard"
                                                << "2026-12-14 20:00:00";
        // Without a start there is no end to work out either, so the event stays live even 999999
        // s on. Only the status can close it, as the next row shows.
        QTest::newRow("no start: live") << "active"
                                        << "" << 999999 << "Live now"
                                        << "Start challenge"
                                        << "";
        QTest::newRow("no start, ended") << "ended"
                                         << "" << 0 << "Completed"
                                         << "View leaderboard"
                                         << "";
        // The time decides here, as "pending" does not hold back an event that began 10 s ago. The
        // card writes the start with a space and without the milliseconds, whatever form it came
        // in.
        QTest::newRow("start written with T") << "pending"
                                              << "2026-12-14T20:00:00.000" << 10 << "Live now"
                                              << "Start challenge"
                                              << "2026-12-14 20:00:00";
    }

    void card()
    {
        QFETCH(QString, status);
        QFETCH(QString, startsAt);
        QFETCH(int, secondsFromStart);
        QFETCH(QString, badge);
        QFETCH(QString, actionText);
        QFETCH(QString, startLine);
        // An empty text in the table stands for no start. The temporary bytes of the status last
        // until this statement ends, and the helper has made its own string of them by then.
        const Event challenge = challengeEvent(
            status.toLatin1().constData(), startsAt.isEmpty() ? std::nullopt : std::optional<QString>(startsAt), 60);
        // The server time is counted from 20:00:00, the start used in the table, so the two have
        // to change together.
        const QDateTime at = QDateTime(QDate(2026, 12, 14), QTime(20, 0)).addSecs(secondsFromStart);
        const QVariantMap card = ChallengeEventsController::cardOf(challenge, at);
        QCOMPARE(card.value("badge").toString(), badge);
        QCOMPARE(card.value("actionText").toString(), actionText);
        QCOMPARE(card.value("startsAt").toString(), startLine);
        QCOMPARE(card.value("durationText").toString(), QStringLiteral("60 minutes"));
        // The accessible text joins the title, the badge and the action as sentences, for example
        // "Live UTME Mock. Upcoming. Not open yet."
        QCOMPARE(card.value("accessibleText").toString(),
                 QStringLiteral("Live UTME Mock. ") + badge + QStringLiteral(". ") + actionText + QLatin1Char('.'));
    }

    void subjectCounts_data()
    {
        QTest::addColumn<int>("subjects");
        QTest::addColumn<QString>("cardText");
        QTest::addColumn<QString>("startMessage");
        QTest::newRow("1") << 1 << "1 subject"
                           << "You are to select 1 subject";
        QTest::newRow("4") << 4 << "4 subjects"
                           << "You are to select 4 subjects";
        // Zero takes the plural, so only a count of exactly 1 has the singular.
        QTest::newRow("0") << 0 << "0 subjects"
                           << "You are to select 0 subjects";
    }

    void subjectCounts()
    {
        QFETCH(int, subjects);
        QFETCH(QString, cardText);
        QFETCH(QString, startMessage);
        // An active event without a start is live at any time, so the real clock can be used here
        // without making the result depend on when the test runs.
        const QVariantMap card = ChallengeEventsController::cardOf(challengeEvent("active", std::nullopt, 30, subjects),
                                                                   QDateTime::currentDateTime());
        QCOMPARE(card.value("subjectsText").toString(), cardText);
        // The card and the refusal word the count in separate functions, so both are checked with
        // the same number to keep their singular and plural alike.
        QCOMPARE(SelectChallengeCoursesController::countMessage(subjects), startMessage);
    }
};

BP_TEST_MAIN(TestChallengeRecords)
#include "test_challenge_records.moc"
