/*
 * Practice records are built from JSON rows or from other model objects, and then their fields,
 * computed values and written JSON are checked. Comparing the written text byte for byte fixes the
 * order of the keys, which keys are dropped and which are kept as null. Table-driven tests cover
 * the cases where one rule has many outcomes: bad rows, notification payloads, reminder dates and
 * percentages. Failures show up in two ways: a wrong kind of value in a row throws JsonTypeError,
 * while an unreadable notification payload is logged and replaced by an empty object.
 */
#include "log_capture.h"
#include "model/content/course.h"
#include "model/content/course_session.h"
#include "model/content/question.h"
#include "model/exam/exam_course.h"
#include "model/json/json_fields.h"
#include "model/practice/app_notification.h"
#include "model/practice/bookmarked_question.h"
#include "model/practice/cache.h"
#include "model/practice/question_attempt.h"
#include "model/practice/reminder_dto.h"
#include "model/practice/streak.h"
#include "model/practice/user_performance.h"
#include "support/async.h"
#include "test_registry.h"

#include <QTest>

// The class has no members, and its tests build their own records, so they can run alone or in any
// order.
class TestPracticeRecords : public QObject
{
    Q_OBJECT

private slots:

    void attemptRowReadsWithoutItsExtraColumns()
    {
        // The row carries local_user_id and updated_at, which reading has to pass over without an
        // error.
        const Json row = parseJson(QByteArray(R"({"id": 3, "local_user_id": "usr_1", "course_id": 1,
            "course_session_id": 2, "question_id": 40, "topic_id": null, "attempt": "B", "time_spent": 14,
            "is_correct": 1, "created_at": "2024-01-01 10:00:00", "updated_at": "2024-01-02 10:00:00"})"));
        const QuestionAttempt attempt = QuestionAttempt::fromJson(row);
        QCOMPARE(attempt.time_spent, std::chrono::seconds(14));
        QCOMPARE(attempt.id, std::optional<qint64>(3));
        // Those two keys are gone from the written text, while topic_id stays as null. The time
        // goes out in seconds again, as 14.
        QCOMPARE(jsonText(attempt.toJson()),
                 QByteArray("{\"created_at\":\"2024-01-01 10:00:00\",\"id\":3,\"course_id\":1,\"course_session_id\":2,"
                            "\"question_id\":40,\"topic_id\":null,\"attempt\":\"B\",\"time_spent\":14,"
                            "\"is_correct\":1}"));
    }

    // Each row has one bad value, and the other keys it gives are valid, so the key in the error
    // can be no other.
    void rowsWithNullWhereRequiredFail_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("key");
        QTest::newRow("attempt is_correct null")
            << QByteArray(R"({"course_id": 1, "course_session_id": 2, "question_id": 40, "attempt": "",
                              "time_spent": 0, "is_correct": null})")
            << "is_correct";
        QTest::newRow("attempt course null")
            << QByteArray(R"({"course_id": null, "course_session_id": 2, "question_id": 40, "attempt": "",
                              "time_spent": 0, "is_correct": 0})")
            << "course_id";
        // A number in quotes is not converted, even where its digits are plain.
        QTest::newRow("attempt time as text")
            << QByteArray(R"({"course_id": 1, "course_session_id": 2, "question_id": 40, "attempt": "",
                              "time_spent": "3", "is_correct": 0})")
            << "time_spent";
    }

    void rowsWithNullWhereRequiredFail()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, key);
        // The exception is caught by hand because its key is compared too, which a check of the
        // exception type alone would not do.
        try {
            QuestionAttempt::fromJson(parseJson(json));
            // Reached only when reading did not throw. Without it, a row accepted by mistake would
            // pass the test.
            QFAIL("read without a required value");
        } catch (const JsonTypeError &error) {
            QCOMPARE(error.key(), key);
        }
    }

    void streakRecords()
    {
        // This row has no "active" key, and the record then counts as active, with the value 1.
        const StreakCount run = StreakCount::fromJson(parseJson(QByteArray(
            R"({"count": 3, "start_date": "2024-03-01 08:00:00", "end_date": "2024-03-03 09:00:00",
                "batch_reference": "b1"})")));
        QCOMPARE(run.active, qint64(1));
        // A given 0 has to win over that default. The dates here are single letters, so reading a
        // streak does not check their format.
        const StreakCount ended = StreakCount::fromJson(parseJson(
            QByteArray(R"({"count": 3, "start_date": "s", "end_date": "e", "batch_reference": "b1", "active": 0})")));
        QCOMPARE(ended.active, qint64(0));

        // The reference is the calendar day alone: one second before midnight still gives that
        // day, and the time is dropped.
        QCOMPARE(Streak::getReference(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59))), QStringLiteral("2024-03-05"));
        QCOMPARE(streakTypeName(StreakType::read_novel_summary), QStringLiteral("read_novel_summary"));
        // toString() puts the type's name in front, unlike streakTypeName(), so the two texts are
        // not interchangeable.
        QCOMPARE(toString(StreakType::flash_card), QStringLiteral("StreakType.flash_card"));
        QCOMPARE(streakTypeFromName(QStringLiteral("study_note")), std::optional<StreakType>(StreakType::study_note));
        // An unknown name gives an empty optional and no exception, so the caller has to check the
        // result.
        QCOMPARE(streakTypeFromName(QStringLiteral("Exam")), std::optional<StreakType>());
    }

    void bookmarkFromExamSubject()
    {
        const Course course(7, QStringLiteral("MTH"));
        // The 2 is the course session's id and the 12 the question's number. The bookmark below
        // takes both from the question.
        Question question(40, 2, QStringLiteral("<p>Q</p>"), 12, QStringLiteral("a"), QStringLiteral("b"),
                          QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("A"));
        // No CourseSession is passed, so the bookmark has no session text. Its course_session_id
        // is still 2, because that comes from the question.
        const BookmarkedQuestion withoutPaper =
            BookmarkedQuestion::fromExamCourse(5, ExamCourse::required(10, course), question);
        QCOMPARE(withoutPaper.session, std::optional<QString>());
        QCOMPARE(withoutPaper.course_session_id, qint64(2));
        QCOMPARE(withoutPaper.question_no, qint64(12));
        QCOMPARE(withoutPaper.exam_content_id, qint64(5));
        // A bookmark made from an exam has neither an id nor a creation time yet.
        QVERIFY(!withoutPaper.id && !withoutPaper.created_at);

        // With the paper given, its session text "2019" is copied into the bookmark.
        const BookmarkedQuestion withPaper = BookmarkedQuestion::fromExamCourse(
            5, ExamCourse::required(10, course, CourseSession(2, 7, QStringLiteral("2019"))), question);
        QCOMPARE(withPaper.session, std::optional<QString>(QStringLiteral("2019")));
        const BookmarkedQuestion back = BookmarkedQuestion::fromJson(withPaper.toJson());
        QCOMPARE(back.question, QStringLiteral("<p>Q</p>"));
        QCOMPARE(back.course_code, QStringLiteral("MTH"));
    }

    void cacheRecord()
    {
        // The value is itself JSON text, but it stays a string and is not parsed.
        const Cache cache =
            Cache::fromJson(parseJson(QByteArray(R"({"key": "k", "value": "{}", "local_user_id": ""})")));
        // The user id that was read is not written, and the three keys missing from the input are
        // written as null.
        QCOMPARE(jsonText(cache.toJson()),
                 QByteArray("{\"created_at\":null,\"id\":null,\"key\":\"k\",\"value\":\"{}\",\"updated_at\":null}"));
    }

    // "logged" is the number of messages from one call of payloadMap() and one of actions()
    // together.
    void announcementPayloadAndActions_data()
    {
        // The column is optional so that a notification without a payload and one with an empty
        // payload can be separate rows.
        QTest::addColumn<std::optional<QByteArray>>("payloadText");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("actions");
        QTest::addColumn<int>("logged");

        // A payload whose "actions" member is the given text.
        const auto withActions = [](const char *actions) {
            return std::optional<QByteArray>(jsonText(Json { { "actions", actions } }));
        };

        QTest::newRow("no payload") << std::optional<QByteArray>() << QByteArray("{}") << QByteArray("{}") << 0;
        QTest::newRow("empty payload") << std::optional<QByteArray>("") << QByteArray("{}") << QByteArray("{}") << 0;
        // Null actions are a normal case: the result is empty, nothing is logged and the payload
        // is returned whole.
        QTest::newRow("actions null") << std::optional<QByteArray>(R"({"actions": null, "x": 1})")
                                      << QByteArray(R"({"actions":null,"x":1})") << QByteArray("{}") << 0;
        // The actions are JSON text inside a JSON member, so they are parsed a second time. The
        // order is kept, open before call, and the spaces are gone.
        QTest::newRow("actions in order") << withActions(R"({"open": {"url": "u"}, "call": 1})")
                                          << *withActions(R"({"open": {"url": "u"}, "call": 1})")
                                          << QByteArray(R"({"open":{"url":"u"},"call":1})") << 0;
        // An unreadable payload leaves two messages over the two calls. A bad "actions" member, as
        // in the last three rows, leaves one, and payloadMap() still returns the payload
        // unchanged.
        QTest::newRow("malformed payload")
            << std::optional<QByteArray>("{oops") << QByteArray("{}") << QByteArray("{}") << 2;
        QTest::newRow("payload not an object")
            << std::optional<QByteArray>("[1]") << QByteArray("{}") << QByteArray("{}") << 2;
        // The member has to be text. A ready-made object is refused, even though it holds what the
        // text would give.
        QTest::newRow("actions not text") << std::optional<QByteArray>(R"({"actions": {"open": 1}})")
                                          << QByteArray(R"({"actions":{"open":1}})") << QByteArray("{}") << 1;
        QTest::newRow("actions text malformed")
            << withActions("nope") << QByteArray(R"({"actions":"nope"})") << QByteArray("{}") << 1;
        QTest::newRow("actions text not an object")
            << withActions("[1, 2]") << QByteArray(R"({"actions":"[1, 2]"})") << QByteArray("{}") << 1;
    }

    void announcementPayloadAndActions()
    {
        QFETCH(std::optional<QByteArray>, payloadText);
        // The capture has to exist before the first call that may log, or that message would be
        // missed.
        const LogCapture log;
        AppNotification notification(QStringLiteral("T"), QStringLiteral("M"));
        if (payloadText)
            notification.payload = QString::fromUtf8(*payloadText);
        QTEST(jsonText(notification.payloadMap()), "payload");
        QTEST(jsonText(notification.actions()), "actions");
        // This check has to come last, and the two calls above must be made once each, because the
        // expected number counts the messages of both.
        QTEST(int(log.messages().size()), "logged");
    }

    void announcementWithNullTitleStillReads()
    {
        // The title is null and the message is missing altogether, and both read as an empty text.
        const AppNotification n =
            AppNotification::fromJson(parseJson(QByteArray(R"({"id": 4, "title": null, "thumbnail": "t.png"})")));
        QCOMPARE(n.title, QString());
        QCOMPARE(n.message, QString());
        // Both are written as an empty text and not as null, so a null title does not survive a
        // round trip. The payload and viewed_at stay null.
        QCOMPARE(jsonText(n.toJson()),
                 QByteArray("{\"created_at\":null,\"id\":4,\"title\":\"\",\"message\":\"\",\"thumbnail\":\"t.png\","
                            "\"payload\":null,\"viewed_at\":null}"));
        // Only null and absence are tolerated. A number as title is still an error.
        QVERIFY_THROWS_EXCEPTION(JsonTypeError,
                                 AppNotification::fromJson(parseJson(QByteArray(R"({"title": 5, "message": "M"})"))));
    }

    void reminderIdAndText()
    {
        // 11 March 2024 is a Monday, which counts as weekday 1. The id joins weekday, hour and
        // minute without padding, so 07:05 gives "1-7-5".
        const QDateTime monday(QDate(2024, 3, 11), QTime(7, 5, 0));
        const ReminderDto reminder = ReminderDto::fromDateTime(monday);
        QCOMPARE(reminder.weekday, qint64(1));
        QCOMPARE(reminder.id(), QStringLiteral("1-7-5"));
        QCOMPARE(reminder.dateTime(), monday);
        // The milliseconds depend on the local time zone, so the expected text takes them from the
        // same date instead of a fixed number.
        QCOMPARE(reminder.toString(),
                 QStringLiteral("weekday = 1, time = %1 - 2024-03-11 07:05:00.000").arg(monday.toMSecsSinceEpoch()));
        const ReminderDto back = ReminderDto::fromJson(reminder.toJson());
        QCOMPARE(back.time, reminder.time);
        // Sunday is 7 and not 0, so the week runs from Monday to Sunday.
        QCOMPARE(ReminderDto::fromDateTime(QDateTime(QDate(2024, 3, 17), QTime(21, 30))).id(),
                 QStringLiteral("7-21-30"));
    }

    void copyWithDay_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QDateTime>("expected");

        // -1 stands for "not given".
        QTest::newRow("day only") << 12 << -1 << -1 << QDateTime(QDate(2024, 3, 12), QTime(0, 0, 30, 250));
        QTest::newRow("day, hour and minute") << 1 << 6 << 45 << QDateTime(QDate(2024, 3, 1), QTime(6, 45, 30, 250));
        QTest::newRow("hour only") << 10 << 23 << -1 << QDateTime(QDate(2024, 3, 10), QTime(23, 0, 30, 250));
        // March has 31 days, so day 33 runs on to 2 April and is not cut to the month's end.
        QTest::newRow("past the month's end") << 33 << 8 << 0 << QDateTime(QDate(2024, 4, 2), QTime(8, 0, 30, 250));
    }

    void copyWithDay()
    {
        QFETCH(int, day);
        QFETCH(int, hour);
        QFETCH(int, minute);
        const QDateTime at(QDate(2024, 3, 10), QTime(18, 45, 30, 250));
        // Zero has to count as given, since it is a valid hour and minute, so only negative
        // numbers become empty.
        const auto given = [](int v) { return v < 0 ? std::nullopt : std::optional<int>(v); };
        QTEST(ReminderDto::copyWithDay(at, day, given(hour), given(minute)), "expected");
    }

    void performancePercents_data()
    {
        QTest::addColumn<qint64>("questions");
        QTest::addColumn<qint64>("attempts");
        QTest::addColumn<qint64>("correct");
        QTest::addColumn<double>("score");
        QTest::addColumn<double>("coverage");

        // 4 correct out of 10 questions score 40, and 6 attempts on 10 questions cover 60.
        QTest::newRow("part covered") << qint64(10) << qint64(6) << qint64(4) << 40.0 << 60.0;
        // With 10 correct on 10 questions the score is taken over the 12 attempts, 10 / 12 or
        // about 83.3. In the next row 9 correct are taken over the 10 questions, which gives 90.
        QTest::newRow("more correct than questions")
            << qint64(10) << qint64(12) << qint64(10) << 1000.0 / 12.0 << 100.0;
        // 12 attempts on 10 questions would cover 120 percent, so the result is held at 100.
        QTest::newRow("coverage above 100 limited") << qint64(10) << qint64(12) << qint64(9) << 90.0 << 100.0;
        QTest::newRow("no questions, limited") << qint64(0) << qint64(3) << qint64(2) << 100.0 << 100.0;
        // With all counts at zero both results are 0, and not the NaN that 0 / 0 would give.
        QTest::newRow("nothing") << qint64(0) << qint64(0) << qint64(0) << 0.0 << 0.0;
        QTest::newRow("inconsistent tally, no division by zero") << qint64(5) << qint64(0) << qint64(6) << 100.0 << 0.0;
        // -1 of 10 would score -10 and -2 of 10 would cover -20, so both are raised to 0.
        QTest::newRow("negative counts limited") << qint64(10) << qint64(-2) << qint64(-1) << 0.0 << 0.0;
    }

    void performancePercents()
    {
        QFETCH(qint64, questions);
        QFETCH(qint64, attempts);
        QFETCH(qint64, correct);
        // The constructor takes attempts, correct, questions, while the table lists questions
        // first. All three have the same type, so a swap would compile without a warning.
        const UserPerformance tally(attempts, correct, questions);
        QTEST(tally.scorePercent(), "score");
        QTEST(tally.coveragePercent(), "coverage");
        // The counts stay as they are.
        const UserPerformance back = UserPerformance::fromJson(tally.toJson());
        // The limits apply to the percentages alone: even negative counts come back unchanged
        // after writing and reading.
        QCOMPARE(back.numOfAttempts, attempts);
        QCOMPARE(back.numOfCorrectAttempts, correct);
    }

    void performanceText()
    {
        QCOMPARE(UserPerformance(6, 4, 10).toString(),
                 QStringLiteral("numOfAttempts = 6, numOfCorrectAttempts = 4, numOfQuestions = 10"));
        // The keys are written in the order of the constructor's arguments, and the percentages
        // are left out, as they are computed from the counts.
        QCOMPARE(jsonText(UserPerformance(6, 4, 10).toJson()),
                 QByteArray("{\"numOfAttempts\":6,\"numOfCorrectAttempts\":4,\"numOfQuestions\":10}"));
    }
};

BP_TEST_GUILESS_MAIN(TestPracticeRecords)
#include "test_practice_records.moc"
