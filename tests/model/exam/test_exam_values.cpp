/*
 * Checks the value types behind an exam: the flags of a mode, the activity of a question and its
 * JSON, the handler that counts answers, durations, question ranges and enum texts. Table-driven
 * slots take their rows from the slot of the same name plus _data. Several JSON tests compare the
 * whole text, so key order and number format are part of what they fix. Activity maps are keyed by
 * question id and keep the order of insertion. The slots share no state, so each can run alone.
 */
#include "model/enums/page_enums.h"
#include "model/exam/exam_property.h"
#include "model/exam/question_activity.h"
#include "model/exam/question_attempt_handler.h"
#include "model/json/json_fields.h"
#include "model/page_args/my_duration.h"
#include "model/page_args/question_range.h"
#include "test_registry.h"

#include <QTest>

class TestExamValues : public QObject
{
    Q_OBJECT

private slots:
    // The last row differs from the first only in its capital letter. Modes match by exact text,
    // so "Exam" gets the same flags as "practice": answers shown and no timer.
    void examPropertyPerMode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("showAnswer");
        QTest::addColumn<bool>("showExplanation");
        QTest::addColumn<bool>("useTimer");
        QTest::addColumn<bool>("highlight");
        QTest::newRow("exam") << "exam" << false << false << true << false;
        QTest::newRow("study") << "study" << true << true << false << false;
        QTest::newRow("review") << "review" << true << true << false << true;
        QTest::newRow("practice") << "practice" << true << true << false << false;
        QTest::newRow("unknown") << "Exam" << true << true << false << false;
    }

    // QTEST compares with the named column of the current row, so only the mode has to be fetched.
    // The mode text is kept even when it is unknown: "Exam" stays "Exam".
    void examPropertyPerMode()
    {
        QFETCH(QString, mode);
        const ExamProperty p = ExamProperty::fromExamMode(mode);
        QTEST(p.showAnswer, "showAnswer");
        QCOMPARE(p.mode, mode);
        QTEST(p.showExplanation, "showExplanation");
        QTEST(p.useTimer, "useTimer");
        QTEST(p.highlightOptionSelection, "highlight");
        QCOMPARE(p.isReview(), mode == "review");
    }

    // Flags and mode are separate: once an exam takes the review flags, answers show and the timer
    // is off, yet isReview() stays false because it follows the mode.
    void setDisplayOptionsKeepsMode()
    {
        ExamProperty p = ExamProperty::fromExamMode("exam");
        p.setDisplayOptions("review");
        QCOMPARE(p.mode, QString("exam"));
        QVERIFY(p.highlightOptionSelection && p.showAnswer && !p.useTimer);
        QVERIFY(!p.isReview());
    }

    void examPropertyJsonKeepsKeyOrderAndStoredFlags()
    {
        const Json written = ExamProperty::fromExamMode("review").toJson();
        // The key higlightOptionSelection is spelled differently from the field
        // highlightOptionSelection. Reading and writing must use the same key text, or stored
        // properties stop loading.
        QCOMPARE(QString::fromUtf8(jsonText(written)),
                 QString(R"({"showAnswer":true,"showExplanation":true,"useTimer":false,)"
                         R"("higlightOptionSelection":true,"mode":"review"})"));
        // Flags are taken as stored, not derived from the mode.
        const ExamProperty read = ExamProperty::fromJson(parseJson(QByteArray(
            R"({"showAnswer":false,"showExplanation":true,"useTimer":true,"higlightOptionSelection":false,"mode":"review"})")));
        // Deriving the flags from "review" would give showAnswer true and useTimer false. The text
        // holds the opposite of both, so passing shows that the stored values win.
        QVERIFY(!read.showAnswer && read.useTimer && read.isReview());
    }

    void examPropertyJsonRequiresEveryKey_data()
    {
        QTest::addColumn<QString>("missing");
        for (const char *key : { "showAnswer", "showExplanation", "useTimer", "higlightOptionSelection", "mode" })
            QTest::newRow(key) << QString(key);
    }

    // A null value and an absent key must fail alike, so neither falls back to a default flag.
    void examPropertyJsonRequiresEveryKey()
    {
        QFETCH(QString, missing);
        Json json = ExamProperty::fromExamMode("exam").toJson();
        // Assigning null keeps the key in place; the erase further down then covers the absent
        // key.
        json[missing.toStdString()] = nullptr;
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, ExamProperty::fromJson(json));
        json.erase(missing.toStdString());
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, ExamProperty::fromJson(json));
    }

    // Only the two required keys are given, so every other field must come from its default.
    void activityJsonDefaultsAndOrder()
    {
        const QuestionActivity a =
            QuestionActivity::fromJson(parseJson(QByteArray(R"({"course_session_id":12.9,"time_spent":4})")));
        // The fraction is cut off: 12.9 becomes 12, it is neither rounded to 13 nor refused.
        QCOMPARE(a.course_session_id, 12);
        QCOMPARE(a.time_spent, 4);
        QVERIFY(!a.attempt && !a.comment);
        QVERIFY(!a.visited && !a.show_explanation);
        QCOMPARE(a.score, 0.0);
        // Unset optionals are written as null instead of being left out, and a score of zero keeps
        // its decimal point.
        QCOMPARE(QString::fromUtf8(jsonText(a.toJson())),
                 QString(R"({"course_session_id":12,"time_spent":4,"attempt":null,"visited":false,)"
                         R"("show_explanation":false,"comment":null,"score":0.0})"));
    }

    // Two rows leave out a required key and two give a value of the wrong kind. A number as text
    // or a bool as 1 is not converted, although a fraction is accepted for an integer.
    void activityJsonRejects_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no paper") << QByteArray(R"({"time_spent":4})");
        QTest::newRow("no time") << QByteArray(R"({"course_session_id":3})");
        QTest::newRow("time as text") << QByteArray(R"({"course_session_id":3,"time_spent":"4"})");
        QTest::newRow("visited as 1") << QByteArray(R"({"course_session_id":3,"time_spent":4,"visited":1})");
    }

    void activityJsonRejects()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, QuestionActivity::fromJson(parseJson(json)));
    }

    void jsonToMapKeepsTextOrder()
    {
        const ActivityMap map = QuestionActivity::jsonToMap(QStringLiteral(
            R"({"10":{"course_session_id":1,"time_spent":0},"9":{"course_session_id":1,"time_spent":3,"attempt":"B"}})"));
        // Sorting the ids as numbers would give 9, 10. Keeping 10 first shows that the map follows
        // the text, and mapToJson writes it back in that order.
        QCOMPARE(map.keys(), (std::vector<qint64> { 10, 9 }));
        QCOMPARE(map.find(9)->attempt, std::optional<QString>("B"));
        QCOMPARE(QuestionActivity::mapToJson(map).begin().key(), std::string("10"));
    }

    // The JSON text null means no activities and gives an empty map. An empty string is a
    // different case and is refused, see jsonToMapRejects_data.
    void jsonToMapOfNullIsEmpty()
    {
        QVERIFY(QuestionActivity::jsonToMap(QStringLiteral("null")).empty());
        const ActivityMap one =
            QuestionActivity::jsonToMap(QStringLiteral(R"({"12":{"course_session_id":1,"time_spent":0}})"));
        QCOMPARE(one.keys(), (std::vector<qint64> { 12 }));
    }

    // The flag picks the expected exception: text that does not parse gives JsonFormatError, while
    // valid JSON of the wrong shape, such as a list or the key "x1", gives JsonTypeError.
    void jsonToMapRejects_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("formatError");
        QTest::newRow("empty text") << QString() << true;
        QTest::newRow("not json") << QString("{oops") << true;
        QTest::newRow("a list") << QString("[]") << false;
        QTest::newRow("key not an id") << QString(R"({"x1":{"course_session_id":1,"time_spent":0}})") << false;
    }

    void jsonToMapRejects()
    {
        QFETCH(QString, text);
        QFETCH(bool, formatError);
        if (formatError)
            QVERIFY_THROWS_EXCEPTION(JsonFormatError, QuestionActivity::jsonToMap(text));
        else
            QVERIFY_THROWS_EXCEPTION(JsonTypeError, QuestionActivity::jsonToMap(text));
    }

    // The handler holds the caller's map, not a copy, so an answer set through it shows up in the
    // map. The count runs 1, 2, 1: question 2 starts answered, question 1 gets "C", then the
    // answer to 2 is cleared with nullopt.
    void handlerWorksOnTheGivenMapAndRecounts()
    {
        SharedActivityMap map = makeActivityMap();
        map->insert(1, QuestionActivity::blank(5));
        map->insert(2, QuestionActivity::blank(5));
        map->find(2)->attempt = QString(); // an empty text is an answer
        QuestionAttemptHandler handler(map);
        QCOMPARE(handler.questionActivities.get(), map.get());
        QCOMPARE(handler.attemptCount, 1);
        QVERIFY(handler.setAnswer(1, QString("C")));
        QCOMPARE(map->find(1)->attempt, std::optional<QString>("C"));
        QCOMPARE(handler.attemptCount, 2);
        QVERIFY(handler.setAnswer(2, std::nullopt));
        QCOMPARE(handler.attemptCount, 1);
        // An id that is not in the map is refused with false and is not added, so the size stays
        // 2.
        QVERIFY(!handler.setAnswer(3, QString("A")));
        QCOMPARE(map->size(), std::size_t(2));
        const Json json = handler.toJson();
        QCOMPARE(json.begin().key(), std::string("questionActivities"));
        QCOMPARE(json.at("questionActivities").size(), std::size_t(2));
        QCOMPARE(json.at("attemptCount").get<qint64>(), 1);
    }

    // The qint64 casts matter: Qt Test checks the type of each value against its column, and a
    // plain int literal does not match.
    void durationFromSeconds_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<qint64>("h");
        QTest::addColumn<qint64>("m");
        QTest::addColumn<qint64>("s");
        QTest::addColumn<QString>("clock");
        QTest::addColumn<QString>("named");
        // 3725 = 1 * 3600 + 2 * 60 + 5. The named form leaves out zero parts and drops the plural
        // s for one.
        QTest::newRow("3725") << qint64(3725) << qint64(1) << qint64(2) << qint64(5) << "01:02:05"
                              << "1hr 2mins 5secs";
        // Two spaces remain where the zero minutes were left out, and the comparison is exact.
        QTest::newRow("3605") << qint64(3605) << qint64(1) << qint64(0) << qint64(5) << "01:00:05"
                              << "1hr  5secs";
        // With every part zero the named form still has to say something, so it gives the seconds.
        QTest::newRow("0") << qint64(0) << qint64(0) << qint64(0) << qint64(0) << "00:00:00"
                           << "0secs";
        QTest::newRow("59") << qint64(59) << qint64(0) << qint64(0) << qint64(59) << "00:00:59"
                            << "59secs";
        QTest::newRow("7200") << qint64(7200) << qint64(2) << qint64(0) << qint64(0) << "02:00:00"
                              << "2hrs";
        // 360061 = 100 * 3600 + 60 + 1. Hours do not wrap into days, and the clock text widens
        // past two digits.
        QTest::newRow("100 hours") << qint64(360061) << qint64(100) << qint64(1) << qint64(1) << "100:01:01"
                                   << "100hrs 1min 1sec";
    }

    void durationFromSeconds()
    {
        QFETCH(qint64, seconds);
        const MyDuration d = MyDuration::secs(seconds);
        QTEST(d.hours, "h");
        QTEST(d.minutes, "m");
        QTEST(d.seconds, "s");
        QTEST(d.durationString(), "clock");
        QTEST(d.durationStringNamed(), "named");
    }

    void durationFromMinutes()
    {
        const MyDuration d = MyDuration::mins(135);
        QCOMPARE(d.hours, 2);
        QCOMPARE(d.minutes, 15);
        QCOMPARE(d.seconds, 0);
        QCOMPARE(d.durationString(), QString("02:15:00"));
        QCOMPARE(d.durationStringNamed(), QString("2hrs 15mins"));
        // The remainder is taken into 0..59, so -1 minute gives 59, where the C++ operator % would
        // give -1.
        QCOMPARE(MyDuration::mins(-1).minutes, 59); // never negative
    }

    // Start and end are zero-based and both inclusive, and the label adds one to each: 0 and 24
    // read "1 - 25".
    void rangeForAll()
    {
        const QuestionRange r = QuestionRange::forAll(24);
        QCOMPARE(r.start, 0);
        QCOMPARE(r.end, 24);
        QVERIFY(r.isAll);
        QCOMPARE(r.label(), QString("1 - 25"));
    }

    // The text is the type name, a dot and the enumerator as spelled in the code, so renaming an
    // enumerator changes it.
    void enumerationTexts()
    {
        QCOMPARE(enumText(HtmlPageType::novel), QString("HtmlPageType.novel"));
        QCOMPARE(enumText(HtmlPageType::study_note), QString("HtmlPageType.study_note"));
        QCOMPARE(enumText(QuestionSearchContentType::studyMaterials),
                 QString("QuestionSearchContentType.studyMaterials"));
        QCOMPARE(enumText(QuestionSearchResultType::topic), QString("QuestionSearchResultType.topic"));
    }
};

// Q_OBJECT is used in a .cpp file, so the moc output has to be included after the class, under a
// name that follows the file's own.
BP_TEST_GUILESS_MAIN(TestExamValues)
#include "test_exam_values.moc"
