#include "await_task.h"
#include "fake_time.h"
#include "model/json/json_fields.h"
#include "model/page_args/exam_prepare_dto.h"
#include "model/theory/theory_content_source.h"
#include "model/theory/theory_exam.h"
#include "model/theory/theory_result_store.h"
#include "test_metatypes.h"
#include "test_registry.h"

#include <QRegularExpression>
#include <QTest>
#include <qcoro/qcorotask.h>

namespace {

Course theoryCourse(qint64 id = 4, const char *code = "BIO")
{
    return Course(id, code);
}

// The default paper 40 matches the session that theoryExamOf builds; FakeContent passes the paper
// id of the stored activity instead.
TheoryQuestion theoryQuestion(qint64 id, qint64 paperId = 40)
{
    return TheoryQuestion(id, paperId, id, "Explain", "Because");
}

std::vector<TheoryQuestion> questions(std::initializer_list<qint64> ids)
{
    std::vector<TheoryQuestion> list;
    for (qint64 id : ids)
        list.push_back(theoryQuestion(id));
    return list;
}

// Builds an exam of 30 minutes for exam content 2, course 4 and paper 40. The question count is
// passed apart from the ids so that a test can make them disagree, as the row with a count of 0
// does.
TheoryExam theoryExamOf(std::initializer_list<qint64> ids, qint64 numOfQuestions)
{
    return TheoryExam(theoryCourse(), CourseSession(40, 4, "2021"), 30, 2, numOfQuestions, questions(ids), "Ada");
}

// The stored rows, by reference, in memory; records the order of the calls.
class FakeStore final : public TheoryResultStore
{
public:
    // The row is a snapshot made by toJson(), so later changes to the result show in it only after
    // updateScores. Its keys are those of toJson(), not the columns that fromSqliteDb reads, such
    // as question_activities.
    QCoro::Task<> create(const TheoryExamResult &result) override
    {
        calls << "create:" + result.reference;
        rows.insert(result.reference, result.toJson());
        co_return;
    }

    QCoro::Task<bool> updateScores(const TheoryExamResult &result) override
    {
        // Recorded before the lookup, so a failed update is visible too; markingNeedsAStoredResult
        // relies on that.
        calls << "update:" + result.reference;
        // False reports that no row has this reference, and calculate turns it into a StateError.
        // Inserting here instead would hide a result that was never saved.
        if (!rows.contains(result.reference))
            co_return false;
        rows[result.reference] = result.toJson();
        co_return true;
    }

    QStringList calls;
    QHash<QString, Json> rows;
};

// Answers from fixed data for whatever ids it is asked for. Only getCourse records its arguments,
// and clearing hasCourse makes it report a missing course.
class FakeContent final : public TheoryContentSource
{
public:
    QCoro::Task<std::optional<Course>> getCourse(qint64 examContentId, qint64 courseId) override
    {
        asked << QStringLiteral("course %1/%2").arg(examContentId).arg(courseId);
        if (!hasCourse)
            co_return std::nullopt;
        co_return theoryCourse(courseId);
    }

    QCoro::Task<std::optional<CourseSession>> getCourseSession(qint64, qint64 courseId, qint64 paperId) override
    {
        co_return CourseSession(paperId, courseId, "2021");
    }

    // Makes one question per activity, in map order and with the paper id stored in the activity,
    // so a rebuilt exam lists its questions in the order of the stored text.
    QCoro::Task<std::vector<TheoryQuestion>> loadTheoryQuestions(qint64, SharedActivityMap activities, Course) override
    {
        std::vector<TheoryQuestion> list;
        for (const auto &entry : *activities)
            list.push_back(theoryQuestion(entry.first, entry.second.course_session_id));
        co_return list;
    }

    bool hasCourse = true;
    QStringList asked;
};

// Runs the task to its end; true when it failed with an E.
template <typename E, typename T>
bool failsWith(QCoro::Task<T> task)
{
    // E is named by the caller and T is deduced from the task. Handlers are tried in order: an E
    // gives true, a timeout is thrown on so that a hanging task is not mistaken for a wrong
    // exception, and anything else ends in false, as success does.
    try {
        awaitTask(std::move(task));
    } catch (const E &) {
        return true;
    } catch (const AwaitTimedOut &) {
        throw;
    } catch (...) {
    }
    return false;
}

// A row as the database gives it, with the activities as JSON text in a column of their own.
// Question 3 comes before 1 to expose sorting, and only 3 has a non-empty answer. The totals are
// not sums of the activities, 95 seconds against 5 + 0, so a test can tell stored values from
// recomputed ones.
Json storedRow()
{
    return Json {
        { "id", 8 },
        { "local_user_id", "usr_1" },
        { "event_id", nullptr },
        { "username", "Ada" },
        { "reference", "theory-exam-1" },
        { "exam_content_id", 2 },
        { "course_id", 4 },
        { "course_session_id", 40 },
        { "course_code", "BIO" },
        { "duration", 30 },
        { "time_spent", 95 },
        { "score", 1.5 },
        { "score_percent", 50.0 },
        { "num_of_questions", 3 },
        { "question_activities",
          R"({"3":{"course_session_id":40,"time_spent":5,"attempt":"x"},"1":{"course_session_id":40,"time_spent":0,"attempt":""}})" },
        { "is_evaluated", true },
        { "created_at", "2026-03-14 09:30:00" }
    };
}

}

class TestTheoryExam : public QObject
{
    Q_OBJECT

private slots:
    void newExam()
    {
        // Must exist before the exam is built, since the reference is taken from the clock at that
        // moment.
        FakeClock clock;
        // Id 2 is given twice but gets a single activity, because the map is keyed by question id.
        const TheoryExam exam = theoryExamOf({ 1, 2, 2, 3 }, 3);
        QCOMPARE(exam.questionActivities->keys(), (std::vector<qint64> { 1, 2, 3 }));
        for (const auto &entry : *exam.questionActivities) {
            // Each answer starts as empty text, not as an unset optional, and empty text does not
            // count as attempted here.
            QCOMPARE(entry.second.attempt, std::optional<QString>(""));
            QCOMPARE(entry.second.course_session_id, 40);
        }
        QCOMPARE(TheoryExamResult::fromExam(exam).attempted_questions(), 0);
        // The number is the clock's milliseconds times 1000, with nothing added for the first exam
        // in that millisecond. Thirteen digits of milliseconds become sixteen, which is the
        // minimum the pattern below asks for.
        QCOMPARE(exam.reference, "theory-exam-" + QString::number(clock.now().toMSecsSinceEpoch() * 1000));
        QVERIFY(QRegularExpression("^theory-exam-\\d{16,}$").match(exam.reference).hasMatch());
        // The duration is in minutes and the remaining time in seconds: 30 becomes 1800.
        QCOMPARE(exam.timeRemaining, 30 * 60);
        QCOMPARE(exam.mode, QString("exam"));
        QVERIFY(exam.examProperty.useTimer);
    }

    // References key the stored rows: exams made in the same millisecond still get their own.
    void referencesStayApart_data()
    {
        QTest::addColumn<QList<int>>("clockSteps"); // milliseconds the clock moves before each exam
        QTest::newRow("twice in one millisecond") << QList<int> { 0, 0 };
        QTest::newRow("five times in one millisecond") << QList<int> { 0, 0, 0, 0, 0 };
        QTest::newRow("a millisecond apart") << QList<int> { 0, 1, 0 };
        // The clock visits T, T, T-1, T-1, T, T. On its return to T two references of that
        // millisecond are already taken, so remembering only the latest one would not be enough to
        // avoid a repeat.
        QTest::newRow("clock set back") << QList<int> { 0, 0, -1, 0, 1, 0 };
    }

    void referencesStayApart()
    {
        QFETCH(QList<int>, clockSteps);
        // Gives each data row its own day, from 1 May on, so references made for one row cannot
        // affect the next. The days of May allow 31 runs before the date becomes invalid.
        static int run = 0;
        FakeClock clock(QDateTime(QDate(2026, 5, 1 + run++), QTime(8, 0)));
        QStringList references;
        for (const int step : clockSteps) {
            clock.advance(std::chrono::milliseconds(step));
            const QString reference = theoryExamOf({ 1, 2 }, 2).reference;
            QVERIFY(QRegularExpression("^theory-exam-\\d{16,}$").match(reference).hasMatch());
            // "theory-exam-" has 12 characters, so the number starts at index 12.
            const qint64 micros = reference.mid(12).toLongLong();
            const qint64 ms = clock.now().toMSecsSinceEpoch();
            // The last three digits are room for telling exams apart: the number lies from ms *
            // 1000 to ms * 1000 + 999, so it never spills into the next millisecond.
            QVERIFY2(micros >= ms * 1000 && micros < ms * 1000 + 1000,
                     qPrintable(reference)); // the clock's millisecond
            QVERIFY2(!references.contains(reference), qPrintable(reference));
            references << reference;
        }
    }

    // The count is worked out from the map on each call, so it drops from 2 to 1 when an answer is
    // emptied after the result was made.
    void attemptedQuestions()
    {
        TheoryExam exam = theoryExamOf({ 1, 2, 3, 4, 5 }, 5);
        exam.questionActivities->find(2)->attempt = "An answer";
        exam.questionActivities->find(4)->attempt = "Another";
        const TheoryExamResult result = TheoryExamResult::fromExam(exam);
        QCOMPARE(result.attempted_questions(), 2);
        exam.questionActivities->find(4)->attempt = "";
        QCOMPARE(result.attempted_questions(), 1); // the result sees the same map
    }

    // Duration, questions, user and content id come from the preparation, but the mode does not:
    // "study" is set below and the exam still runs in mode "exam" with its timer.
    void fromPreparation()
    {
        ExamCourse::Args args;
        args.theoryQuestions = questions({ 1, 2 });
        ExamPrepareDto dto(2, { ExamCourse(theoryCourse(), CourseSession(40, 4, "2021"), 2, makeActivityMap(), args) },
                           "Ada");
        dto.controller.mode = "study";
        dto.controller.duration = 25;
        const TheoryExam exam = TheoryExam::fromExamPrepareDto(dto);
        QCOMPARE(exam.mode, QString("exam"));
        QVERIFY(exam.examProperty.useTimer);
        QCOMPARE(exam.duration, 25);
        QCOMPARE(exam.questions.size(), std::size_t(2));
        QCOMPARE(exam.username, QString("Ada"));
        QCOMPARE(exam.exam_content_id, 2);

        // Without a course there is nothing to build from, and a course without theory questions
        // is refused in the same way.
        QVERIFY_THROWS_EXCEPTION(StateError, TheoryExam::fromExamPrepareDto(ExamPrepareDto(2, {}, "Ada")));
        const ExamPrepareDto noTheory(2, { ExamCourse::required(2, theoryCourse()) }, "Ada");
        QVERIFY_THROWS_EXCEPTION(StateError, TheoryExam::fromExamPrepareDto(noTheory));
    }

    // Each mark is a percentage of one question, so the score is the sum over 100: 100 + 50 + 0
    // gives 1.5, and 1.5 of 3 questions is 50 percent. A count of 0 is treated as 1, which avoids
    // dividing by zero and gives 150. In the last row 150, -20 and 50 become 100, 0 and 50, again
    // 1.5.
    void saveThenMark_data()
    {
        QTest::addColumn<QList<double>>("marks");
        QTest::addColumn<qint64>("numOfQuestions");
        QTest::addColumn<double>("score");
        QTest::addColumn<double>("percent");
        QTest::newRow("100, 50, 0") << QList<double> { 100, 50, 0 } << qint64(3) << 1.5 << 50.0;
        QTest::newRow("no marks") << QList<double> { 0, 0, 0 } << qint64(3) << 0.0 << 0.0;
        QTest::newRow("no questions counted") << QList<double> { 100, 50, 0 } << qint64(0) << 1.5 << 150.0;
        QTest::newRow("marks out of range are clamped") << QList<double> { 150, -20, 50 } << qint64(3) << 1.5 << 50.0;
    }

    // Runs the calls in the order they need: save, switch to review, enter marks, calculate. The
    // result returned by saveExam is the one the exam keeps, so calculate fills in the scores on
    // the same object.
    void saveThenMark()
    {
        QFETCH(QList<double>, marks);
        QFETCH(qint64, numOfQuestions);
        TheoryExam exam = theoryExamOf({ 1, 2, 3 }, numOfQuestions);
        exam.questionActivities->find(1)->updateTimeSpent(40);
        exam.questionActivities->find(3)->updateTimeSpent(25);
        FakeStore store;
        const auto result = awaitTask(exam.saveExam(store));
        QCOMPARE(result.get(), exam.result.get());
        QCOMPARE(result->questionActivities.get(), exam.questionActivities.get());
        // The time spent is added up over the activities at saving: 40 + 0 + 25.
        QCOMPARE(result->time_spent, 65);
        QVERIFY(!result->is_evaluated);
        exam.changeMode();
        QVERIFY(exam.examProperty.isReview() && exam.examProperty.showAnswer);

        qint64 id = 1;
        // Marks go to questions 1, 2, 3 in list order, so a data row can hold at most three.
        for (double mark : marks)
            exam.questionActivities->find(id++)->score = mark;
        awaitTask(exam.calculate(store));
        QTEST(result->score, "score");
        QTEST(result->score_percent, "percent");
        QVERIFY(result->is_evaluated);
        // Clamping is written back to the shared map, not only applied to the sum.
        for (const auto &entry : *exam.questionActivities)
            QVERIFY(entry.second.score >= 0 && entry.second.score <= 100);
        QCOMPARE(store.calls, QStringList({ "create:" + exam.reference, "update:" + exam.reference }));
        QVERIFY(store.rows[exam.reference]["is_evaluated"] == Json(true));
    }

    // Two ways of marking too early. With no result the call fails before it reaches the store;
    // with a result that was never saved the store is asked and finds no row. Hence a single
    // update in the recorded calls.
    void markingNeedsAStoredResult()
    {
        TheoryExam exam = theoryExamOf({ 1 }, 1);
        FakeStore store;
        QVERIFY(failsWith<StateError>(exam.calculate(store)));
        exam.result = std::make_shared<TheoryExamResult>(TheoryExamResult::fromExam(exam)); // never stored
        QVERIFY(failsWith<StateError>(exam.calculate(store)));
        QCOMPARE(store.calls, QStringList({ "update:" + exam.reference }));
    }

    // Fixes the key order of the written result. The activities keep question order, so id 2 comes
    // first here.
    void resultJson()
    {
        const TheoryExamResult result = TheoryExamResult::fromExam(theoryExamOf({ 2, 1 }, 2));
        const Json json = result.toJson();
        std::vector<std::string> keys;
        for (auto it = json.begin(); it != json.end(); ++it)
            keys.push_back(it.key());
        QCOMPARE(keys,
                 (std::vector<std::string> { "id", "event_id", "username", "reference", "exam_content_id", "course_id",
                                             "course_code", "course_session_id", "duration", "time_spent", "score",
                                             "score_percent", "num_of_questions", "is_evaluated", "questionActivities",
                                             "updated_at" }));
        // The score is a float in JSON even when it is a whole number, as with the zero of this
        // unmarked result.
        QVERIFY(json["score"].is_number_float());
        QCOMPARE(json["questionActivities"].begin().key(), std::string("2"));
    }

    void examJsonKeys()
    {
        const Json json = theoryExamOf({ 1 }, 1).toJson();
        std::vector<std::string> keys;
        for (auto it = json.begin(); it != json.end(); ++it)
            keys.push_back(it.key());
        QCOMPARE(keys,
                 (std::vector<std::string> { "created_at", "id", "event_id", "exam_content_id", "course",
                                             "course_session", "reference", "mode", "duration", "timeRemaining",
                                             "questions", "username", "num_of_questions", "attempted_questions",
                                             "updated_at", "questionActivities", "examProperty" }));
    }

    // An empty column name leaves the stored row as it is, and a leading minus means the column is
    // removed instead of set. Missing, null or blank activities are tolerated with a warning, and
    // the text "null" without one. Text that is no JSON object and a value that is no text both
    // fail, as do nulls in the other columns listed, except num_of_questions.
    void resultRow_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<Json>("value");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("warns"); // logs that the row has no answers
        QTest::newRow("as stored") << "" << Json() << false << false;
        QTest::newRow("null num_of_questions") << "num_of_questions" << Json(nullptr) << false << false;
        QTest::newRow("activities text null") << "question_activities" << Json("null") << false << false;
        QTest::newRow("null activities") << "question_activities" << Json(nullptr) << false << true;
        QTest::newRow("empty activities") << "question_activities" << Json("") << false << true;
        QTest::newRow("blank activities") << "question_activities" << Json(" \n") << false << true;
        QTest::newRow("no activities column") << "-question_activities" << Json() << false << true;
        QTest::newRow("activities a list") << "question_activities" << Json("[]") << true << false;
        QTest::newRow("activities not JSON") << "question_activities" << Json("{\"3\":") << true << false;
        QTest::newRow("activities a number") << "question_activities" << Json(5) << true << false;
        QTest::newRow("null is_evaluated") << "is_evaluated" << Json(nullptr) << true << false;
        QTest::newRow("is_evaluated as 1") << "is_evaluated" << Json(1) << true << false;
        QTest::newRow("null score") << "score" << Json(nullptr) << true << false;
        QTest::newRow("null course_code") << "course_code" << Json(nullptr) << true << false;
    }

    void resultRow()
    {
        QFETCH(QString, column);
        QFETCH(Json, value);
        QFETCH(bool, fails);
        QFETCH(bool, warns);
        Json row = storedRow();
        if (column.startsWith('-'))
            row.erase(column.mid(1).toStdString());
        else if (!column.isEmpty())
            row[column.toStdString()] = value;
        // The expectation has to be set before the row is read. Qt Test also fails the slot if the
        // message never arrives.
        if (warns)
            QTest::ignoreMessage(
                QtWarningMsg,
                QRegularExpression("theory_exam_result row \"theory-exam-1\" without question_activities text"));
        if (fails) {
            // AppError is the common base here, so a parse failure and a wrong type both satisfy
            // it.
            QVERIFY_THROWS_EXCEPTION(AppError, TheoryExamResult::fromSqliteDb(row));
            return;
        }
        const TheoryExamResult r = TheoryExamResult::fromSqliteDb(row);
        QCOMPARE(r.id, std::optional<qint64>(8));
        // The row has no updated_at column; the value comes from created_at.
        QCOMPARE(r.updated_at, std::optional<QString>("2026-03-14 09:30:00"));
        // A null count reads as 0 and does not fail.
        QCOMPARE(r.num_of_questions, column == "num_of_questions" ? 0 : 3);
        QCOMPARE(r.score, 1.5);
        QVERIFY(r.is_evaluated);
        // endsWith matches the plain name and the form with the leading minus, so every activities
        // row that loads is expected to give an empty map.
        if (column.endsWith("question_activities")) {
            QVERIFY(r.questionActivities->empty());
        } else {
            QCOMPARE(r.questionActivities->keys(), (std::vector<qint64> { 3, 1 }));
            QCOMPARE(r.attempted_questions(), 1);
        }
    }

    // The rebuilt exam shares the stored result and its activity map but gets a reference of its
    // own. A later update therefore has to go by the result's reference, or it would miss the
    // stored row.
    void rebuildForReview()
    {
        auto stored = std::make_shared<TheoryExamResult>(TheoryExamResult::fromSqliteDb(storedRow()));
        FakeContent content;
        const TheoryExamReview review = awaitTask(TheoryExam::fromExamResult(stored, content));
        QVERIFY(review.message.isEmpty());
        QVERIFY(review.exam);
        const TheoryExam &exam = *review.exam;
        QCOMPARE(content.asked, QStringList({ "course 2/4" }));
        QCOMPARE(exam.mode, QString("review"));
        QVERIFY(exam.examProperty.isReview());
        QCOMPARE(exam.questionActivities.get(), stored->questionActivities.get());
        QCOMPARE(exam.result.get(), stored.get());
        QCOMPARE(exam.questions.size(), std::size_t(2));
        // Question 3 comes first because the questions follow the stored order of the activities.
        QCOMPARE(exam.questions[0].id, 3);
        QCOMPARE(exam.questionActivities->find(3)->attempt, std::optional<QString>("x"));
        QCOMPARE(exam.attempted_questions, std::optional<qint64>(1));
        QCOMPARE(exam.updated_at, stored->updated_at);
        QCOMPARE(exam.id, std::optional<qint64>(8));
        QCOMPARE(exam.course_session->id, 40);
        QVERIFY(exam.reference != stored->reference);

        // Marking again updates the stored row through the result's reference.
        FakeStore store;
        store.rows.insert(stored->reference, stored->toJson());
        // The copy still points to the same map and result, so marking it changes stored as well.
        // One mark of 100 and one of 0 give a score of 1.0.
        TheoryExam again = exam;
        again.questionActivities->find(3)->score = 100;
        awaitTask(again.calculate(store));
        QCOMPARE(store.calls, QStringList({ "update:theory-exam-1" }));
        QCOMPARE(stored->score, 1.0);
    }

    // A course that cannot be found is reported through the message with no exam set, not by an
    // exception, so callers have to check review.exam before using it.
    void rebuildWithoutSubject()
    {
        FakeContent content;
        content.hasCourse = false;
        auto stored = std::make_shared<TheoryExamResult>(TheoryExamResult::fromSqliteDb(storedRow()));
        const TheoryExamReview review = awaitTask(TheoryExam::fromExamResult(stored, content));
        QVERIFY(!review.exam);
        QCOMPARE(review.message, QString("Subject data not found"));
    }
};

BP_TEST_GUILESS_MAIN(TestTheoryExam)
#include "test_theory_exam.moc"
