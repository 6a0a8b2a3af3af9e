/*
 * Saves exam results with their subject rows in temporary user databases and checks what the
 * queries, upload marks and deletions then give back. Rows are JSON objects made by two builders
 * with fixed values, so a test changes only the fields it is about. The active learner, the active
 * package and the clock are state shared by the whole process: they are set before each test and
 * cleared after it, and a test switches the learner to check that results stay separate. Direct
 * SQL runs as jobs on the database's own worker. One case starts this program again as a child and
 * kills it while it is saving.
 */
#include "fixed_active_package.h"
#include "db_test_support.h"
#include "fake_time.h"
#include "storage/database/active_package.h"
#include "storage/database/exam_result_rows.h"
#include "storage/database/sql_statement.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <optional>

using namespace dbtest;
using Row = nlohmann::ordered_json;

// Compares JSON values, printing both on a mismatch.
#define JCOMPARE(actual, expected)                                                                                     \
    do {                                                                                                               \
        const Row a_ = (actual), e_ = (expected);                                                                      \
        QVERIFY2(a_ == e_,                                                                                             \
                 qPrintable(QStringLiteral("%1 != %2")                                                                 \
                                .arg(QString::fromStdString(a_.dump()), QString::fromStdString(e_.dump()))));          \
    } while (false)

namespace {

// An unsaved exam: id and created_at are null because the save fills them in. Without an event id
// the field is an explicit null, not a missing key.
Row exam(const std::string &reference, int content = 1, std::optional<int> eventId = std::nullopt)
{
    Row r;
    r["id"] = nullptr;
    r["duration"] = 60;
    r["username"] = "Ada";
    r["event_id"] = eventId ? Row(*eventId) : Row(nullptr);
    r["reference"] = reference;
    r["exam_no"] = nullptr;
    r["mode"] = "exam";
    r["exam_content_id"] = content;
    r["exam_type"] = "utme";
    r["num_of_courses"] = 2;
    r["is_uploaded"] = 0;
    r["uploaded_at"] = nullptr;
    r["show_result"] = false;
    r["created_at"] = nullptr;
    r["score"] = 47;
    r["num_of_questions"] = 100;
    r["score_percent"] = 103.35;
    return r;
}

// A subject result tied to its exam by examReference, not by an id. The 1999 creation time is
// there to be replaced: the tests expect the time of the save in the stored row.
Row subject(const std::string &examReference, const std::string &reference, int courseId = 7)
{
    Row r;
    r["title"] = "MTH  - 2019";
    r["course_id"] = courseId;
    r["course_session_id"] = nullptr;
    r["score"] = 30;
    r["num_of_questions"] = 40;
    r["visited"] = 40;
    r["attempted"] = 38;
    r["time_spent"] = 900;
    r["exam_reference"] = examReference;
    r["reference"] = reference;
    r["created_at"] = "1999-01-01 00:00:00";
    r["topic_results"] = Row::object();
    // Braces whose inner pairs start with a string become a JSON object, and { 1 } becomes the
    // list [1]. The empty list is spelled Row::array() because plain {} would not give one.
    r["topic_results"]["12"] = { { "correctQuestions", { 1 } },
                                 { "wrongQuestions", Row::array() },
                                 { "numOfQuestions", 1 },
                                 { "totalTimeSpent", 20 } };
    // An explicit {}; a default-made Row would be null.
    r["question_activities"] = Row::object();
    return r;
}

// Changes the learner for the whole process, so it affects each later call until the next change.
// An empty id counts as no learner.
void setUser(const QString &id)
{
    ActiveUserService::instance().setLocalUserId(id);
}

// Runs SQL on the database's own worker (the tests' view of the file while it is open).
QCoro::Task<int> countOf(QString sql, QVariantList values = {})
{
    // The job holds copies of its inputs because it runs on the worker thread. It gives the first
    // column of the first row as an integer, so it can also read a single value such as a course
    // id; -1 means no row, which a count of 0 does not.
    auto job = [sql, values](QSqlDatabase &db) {
        QSqlQuery q = runSql(db, sql, values);
        return q.next() ? q.value(0).toInt() : -1;
    };
    const int count = co_await DbConnection::instance().database().run(job);
    co_return count;
}

QCoro::Task<> execute(QString sql, QVariantList values = {})
{
    auto job = [sql, values](QSqlDatabase &db) { runSql(db, sql, values); };
    co_await DbConnection::instance().database().run(job);
}

// Keeps the order of the rows, so comparing the result checks both which rows came back and how
// they are sorted.
QStringList references(const std::vector<Row> &rows)
{
    QStringList out;
    for (const Row &r : rows)
        out << QString::fromStdString(r["reference"].get<std::string>());
    return out;
}

// Saves results in batches of four until the process is killed; reports each finished batch.
QCoro::Task<> saveForever()
{
    // Each exam has five subjects, the number the kill test counts on. The loop has no end of its
    // own; the process has to be ended from outside.
    const ExamResultRows rows;
    for (int batch = 0;; ++batch) {
        std::vector<QCoro::Task<ExamResultRows::Saved>> saves;
        for (int i = 0; i < 4; ++i) {
            // Gives each exam its own reference: batch 2 with i = 3 makes burst-11, and its
            // subjects are burst-11-0 to burst-11-4.
            const std::string ref = "burst-" + std::to_string(batch * 4 + i);
            std::vector<Row> subjects;
            for (int s = 0; s < 5; ++s)
                subjects.push_back(subject(ref, ref + "-" + std::to_string(s)));
            // All four saves are asked for before the first is awaited, so they overlap and a kill
            // can fall among several pending ones.
            saves.push_back(rows.saveExam(exam(ref), subjects));
        }
        for (auto &save : saves)
            co_await std::move(save);
        // Printed only after the whole batch was awaited, so the number counts finished saves:
        // batch 0 prints "saved 4", batch 1 "saved 8". The flush hands the line to the parent at
        // once, as a pipe is buffered.
        printf("saved %d\n", (batch + 1) * 4);
        fflush(stdout);
    }
}

}

class TestExamResultRows : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeClock> clock;
    // Optional so that it can be made anew before each test and ended after it.
    std::optional<FixedActivePackage> activePackage;

private slots:
    void init()
    {
        // Fixes the time, so rows saved without their own creation time get exactly 2024-05-06
        // 08:00:00.
        clock = std::make_unique<FakeClock>(QDateTime(QDate(2024, 5, 6), QTime(8, 0, 0)));
        setUser(QStringLiteral("usr_a"));
        // The active package covers exam contents 1 and 5; the builder's default content, 1, is
        // therefore visible to the scoped queries.
        activePackage.emplace(QList<int> { 1, 5 });
    }
    void cleanup()
    {
        // Clears the process-wide learner, so that no test starts with one left by another.
        ActiveUserService::instance().setLocalUserId(std::nullopt);
        activePackage.reset();
        clock.reset();
    }

    void savingTwiceWritesOnceAndGivesBackTheStoredRow()
    {
        TempUserDb temp;
        const ExamResultRows rows;
        const auto first =
            awaitTask(rows.saveExam(exam("exam-1"), { subject("exam-1", "s1"), subject("exam-1", "s2") }));
        QVERIFY(!first.existed);
        // The exam was passed with a null creation time; the returned row already carries the
        // clock's time.
        JCOMPARE(first.row["created_at"], Row("2024-05-06 08:00:00"));

        // Changes the stored row between the two saves. The second save passes is_uploaded 0 and
        // another username, so the answer 1 and "Ada" can only come from the database.
        awaitTask(rows.markUploaded(std::nullopt, QStringLiteral("usr_a"), QStringLiteral("exam-1")));
        Row again = exam("exam-1");
        again["username"] = "Someone else";
        const auto second = awaitTask(rows.saveExam(again, { subject("exam-1", "s3") }));
        QVERIFY(second.existed);
        JCOMPARE(second.row["username"], Row("Ada"));
        JCOMPARE(second.row["is_uploaded"], Row(1));
        JCOMPARE(second.row["uploaded_at"], Row("2024-05-06 08:00:00"));
        // The id passed in was null, so an integer shows that the row was read back.
        QVERIFY(second.row["id"].is_number_integer());
        // The flag comes back as a JSON false, not as 0, while is_uploaded above stays a number.
        JCOMPARE(second.row["show_result"], Row(false));
        JCOMPARE(second.row["score_percent"], Row(103.35));
        QCOMPARE(awaitTask(countOf("SELECT COUNT(*) FROM exam_result")), 1);
        // Still the two subjects of the first save: when the exam exists, the new subject s3 is
        // not written either.
        QCOMPARE(awaitTask(countOf("SELECT COUNT(*) FROM exam_course_result")), 2);

        // Subject rows: the stored time of the save, JSON text of the nested maps.
        const auto whole = awaitTask(rows.examByReference(QStringLiteral("exam-1")));
        QVERIFY(whole);
        QCOMPARE(references(whole->subjects), QStringList({ "s1", "s2" }));
        JCOMPARE(whole->subjects[0]["created_at"], Row("2024-05-06 08:00:00"));
        // The nested maps come back as JSON text inside a string, so they are parsed before
        // looking into them.
        JCOMPARE(Row::parse(whole->subjects[0]["topic_results"].get<std::string>())["12"]["totalTimeSpent"], Row(20));
    }

    void ownCreationTimeIsKept()
    {
        TempUserDb temp;
        Row e = exam("exam-own");
        e["created_at"] = "2023-12-31 23:59:59";
        // Only a null creation time is filled from the clock; one that is given is stored as it
        // is, here with an empty list of subjects.
        JCOMPARE(awaitTask(ExamResultRows().saveExam(e, {})).row["created_at"], Row("2023-12-31 23:59:59"));
        const auto whole = awaitTask(ExamResultRows().examByReference(QStringLiteral("exam-own")));
        JCOMPARE(whole->exam["created_at"], Row("2023-12-31 23:59:59"));
        QVERIFY(whole->subjects.empty());
    }

    void sameReferenceUnderAnotherLearnerIsANewRow()
    {
        TempUserDb temp;
        const ExamResultRows rows;
        awaitTask(rows.saveExam(exam("exam-1"), { subject("exam-1", "s1") }));
        setUser(QStringLiteral("usr_b"));
        // The same references are free for usr_b, since an existing result counts only for the
        // learner it belongs to. The counts below expect one exam and one subject for usr_b.
        QVERIFY(!awaitTask(rows.saveExam(exam("exam-1"), { subject("exam-1", "s1") })).existed);
        QCOMPARE(awaitTask(countOf("SELECT COUNT(*) FROM exam_result WHERE local_user_id = 'usr_b'")), 1);
        QCOMPARE(awaitTask(countOf("SELECT COUNT(*) FROM exam_course_result WHERE local_user_id = 'usr_b'")), 1);
    }

    void aStoredSubjectIsSkippedAndTheOthersInserted()
    {
        TempUserDb temp;
        const ExamResultRows rows;
        // A subject can be stored before its exam. The result tells whether a row was written:
        // true the first time, false for the repeat.
        QVERIFY(awaitTask(rows.saveSubject(subject("exam-1", "s2"))));
        QVERIFY(!awaitTask(rows.saveSubject(subject("exam-1", "s2"))));
        awaitTask(rows.saveExam(exam("exam-1"),
                                { subject("exam-1", "s1"), subject("exam-1", "s2"), subject("exam-1", "s3") }));
        // Row s2 was already there, so the exam adds only s1 and s3, which makes three.
        QCOMPARE(awaitTask(countOf("SELECT COUNT(*) FROM exam_course_result")), 3);
    }

    // A reference given twice in one save is stored once: the first subject of the list keeps it.
    void aReferenceTwiceInOneSaveIsStoredOnce()
    {
        TempUserDb temp;
        const ExamResultRows rows;
        awaitTask(rows.saveExam(exam("exam-1"),
                                { subject("exam-1", "s1", 7), subject("exam-1", "s2"), subject("exam-1", "s1", 8) }));
        QCOMPARE(awaitTask(countOf("SELECT COUNT(*) FROM exam_course_result")), 2);
        // Reads the stored course id, not a count: 7 belongs to the first s1 of the list, 8 to the
        // repeated one.
        QCOMPARE(awaitTask(countOf("SELECT course_id FROM exam_course_result WHERE reference = 's1'")), 7);
    }

    void failureAtTheThirdSubjectLeavesNoRowOfTheExam()
    {
        TempUserDb temp;
        // The trigger lets s1 and s2 through and aborts on s3, so the failure comes when part of
        // the save has already been inserted.
        awaitTask(execute("CREATE TRIGGER fail_third BEFORE INSERT ON exam_course_result WHEN NEW.reference = 's3' "
                          "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
        const QString error = failureOf(ExamResultRows().saveExam(
            exam("exam-1"), { subject("exam-1", "s1"), subject("exam-1", "s2"), subject("exam-1", "s3") }));
        QVERIFY2(error.contains("injected failure"), qPrintable(error));
        // Zero rows in both tables show that exam and subjects are written in one transaction,
        // which is undone as a whole.
        QCOMPARE(awaitTask(countOf("SELECT COUNT(*) FROM exam_result")), 0);
        QCOMPARE(awaitTask(countOf("SELECT COUNT(*) FROM exam_course_result")), 0);
    }

    void concurrentSavesOfOneReferenceWriteOnce()
    {
        TempUserDb temp;
        const ExamResultRows rows;
        // Both saves are started before either is awaited, so each is asked while the other may
        // still be pending.
        auto a = rows.saveExam(exam("exam-1"), { subject("exam-1", "s1") });
        auto b = rows.saveExam(exam("exam-1"), { subject("exam-1", "s1") });
        const bool existedA = awaitTask(std::move(a)).existed;
        const bool existedB = awaitTask(std::move(b)).existed;
        // Either save may win, so the test requires only that exactly one of them found the row
        // existing.
        QCOMPARE(int(existedA) + int(existedB), 1);
        QCOMPARE(awaitTask(countOf("SELECT COUNT(*) FROM exam_result")), 1);
        QCOMPARE(awaitTask(countOf("SELECT COUNT(*) FROM exam_course_result")), 1);
    }

    void duplicatesLeftByOlderFilesGiveTheNewestRow()
    {
        TempUserDb temp;
        awaitTask(execute("CREATE TABLE IF NOT EXISTS x (y)")); // opens the file
        awaitTask(
            execute("INSERT INTO exam_result (local_user_id, reference, username) VALUES ('usr_a', 'dup', 'old')"));
        awaitTask(
            execute("INSERT INTO exam_result (local_user_id, reference, username) VALUES ('usr_a', 'dup', 'new')"));
        // Has to be announced before the call that logs it. QTest also fails the test when the
        // expected message does not arrive, so the warning itself is checked.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("2 rows for exam_result reference dup"));
        const auto whole = awaitTask(ExamResultRows().examByReference(QStringLiteral("dup")));
        // Both rows share learner and reference, inserted by plain SQL because a second saveExam
        // would not add one; the later insert wins.
        JCOMPARE(whole->exam["username"], Row("new"));
    }

    void latestExamsAreScopedCappedAndNewestFirst()
    {
        TempUserDb temp;
        const ExamResultRows rows;
        awaitTask(rows.saveExam(exam("a1", 1), {}));
        awaitTask(rows.saveExam(exam("a2", 5), {}));
        // Content 9 is outside the active package {1, 5}, so this exam must be missing from the
        // lists below.
        awaitTask(rows.saveExam(exam("other-package", 9), {}));
        awaitTask(rows.saveExam(exam("a3", 1), {}));
        setUser(QStringLiteral("usr_b"));
        awaitTask(rows.saveExam(exam("b1", 1), {}));
        setUser(QStringLiteral("usr_a"));

        // The clock is not moved between the saves, so the creation times do not tell the rows
        // apart and the order has to follow the order of saving. The exam of usr_b is left out.
        QCOMPARE(references(awaitTask(rows.latestExams(100))), QStringList({ "a3", "a2", "a1" }));
        QCOMPARE(references(awaitTask(rows.latestExams(2))), QStringList({ "a3", "a2" }));
        // A package without contents and no package at all are separate cases; both must give an
        // empty list rather than unscoped results.
        activePackage->set(QList<int> {});
        QVERIFY(awaitTask(rows.latestExams(100)).empty());
        activePackage->set(std::nullopt);
        QVERIFY(awaitTask(rows.latestExams(100)).empty());
        QVERIFY(
            awaitTask(rows.examsInRange(QDateTime(QDate(2000, 1, 1), QTime()), QDateTime(QDate(2100, 1, 1), QTime())))
                .empty());
    }

    void dateRangeHasInclusiveBoundsAndKeepsTheNewestRows()
    {
        TempUserDb temp;
        const ExamResultRows rows;
        // Saves an exam with a chosen creation time, so that rows can be placed exactly on and one
        // second beside the bounds.
        const auto saveAt = [&](const std::string &ref, const char *when) {
            Row e = exam(ref);
            e["created_at"] = when;
            awaitTask(rows.saveExam(e, {}));
        };
        saveAt("before", "2024-05-01 07:59:59");
        saveAt("start", "2024-05-01 08:00:00");
        saveAt("end", "2024-05-02 08:00:00");
        saveAt("after", "2024-05-02 08:00:01");
        const QDateTime start(QDate(2024, 5, 1), QTime(8, 0, 0));
        // The end bound carries 999 ms while stored times are whole seconds: the row at 08:00:00
        // is inside and the one at 08:00:01 is not.
        const QDateTime end(QDate(2024, 5, 2), QTime(8, 0, 0, 999));
        QCOMPARE(references(awaitTask(rows.examsInRange(start, end))), QStringList({ "start", "end" }));
        // A range whose end lies before its start gives no rows instead of failing.
        QVERIFY(awaitTask(rows.examsInRange(end, start)).empty());

        // More than the cap: the newest of the range come back, oldest first.
        awaitTask(DbConnection::instance().database().transaction([](QSqlDatabase &db) {
            // Adds five rows more than the cap, one second apart, in a single transaction. They
            // are inserted directly, without a saveExam call for each.
            for (int i = 0; i < ExamResultRows::rangeCap + 5; ++i)
                runSql(db,
                       QStringLiteral("INSERT INTO exam_result (local_user_id, reference, exam_content_id, created_at) "
                                      "VALUES ('usr_a', ?, 1, ?)"),
                       { QStringLiteral("bulk-%1").arg(i),
                         QDateTime(QDate(2024, 6, 1), QTime(0, 0)).addSecs(i).toString("yyyy-MM-dd HH:mm:ss") });
        }));
        const auto capped =
            awaitTask(rows.examsInRange(QDateTime(QDate(2024, 6, 1), QTime()), QDateTime(QDate(2024, 7, 1), QTime())));
        QCOMPARE(int(capped.size()), ExamResultRows::rangeCap);
        // The oldest five, bulk-0 to bulk-4, fall away.
        JCOMPARE(capped.front()["reference"], Row("bulk-5"));
        // bulk-5 to bulk-1004 are 1000 rows, so this name has to be changed together with
        // rangeCap.
        JCOMPARE(capped.back()["reference"], Row("bulk-1004"));
    }

    void eventIdGivesTheLastSavedWithSubjects()
    {
        TempUserDb temp;
        const ExamResultRows rows;
        awaitTask(rows.saveExam(exam("e1", 1, 77), { subject("e1", "e1-s") }));
        awaitTask(rows.saveExam(exam("e2", 1, 77), { subject("e2", "e2-s1"), subject("e2", "e2-s2") }));
        const auto found = awaitTask(rows.examByEventId(77));
        QVERIFY(found);
        // Two exams share event 77; the one saved last is given, with its own subjects and none of
        // e1.
        JCOMPARE(found->exam["reference"], Row("e2"));
        QCOMPARE(references(found->subjects), QStringList({ "e2-s1", "e2-s2" }));
        // An unknown event gives an empty result, not an error.
        QVERIFY(!awaitTask(rows.examByEventId(78)));
    }

    void markUploadedByIdByReferenceAndMiss()
    {
        TempUserDb temp;
        const ExamResultRows rows;
        awaitTask(rows.saveExam(exam("r1"), {}));
        awaitTask(rows.saveExam(exam("r2"), {}));
        const qint64 idOfR2 = awaitTask(rows.examByReference(QStringLiteral("r2")))->exam["id"].get<qint64>();

        // With an id the reference does not matter.
        QCOMPARE(awaitTask(rows.markUploaded(idOfR2, QStringLiteral("usr_a"), QStringLiteral("r1"))),
                 std::optional<QString>(QStringLiteral("2024-05-06 08:00:00")));
        // The call passed the id of r2 but the reference of r1; r1 must stay unmarked.
        JCOMPARE(awaitTask(rows.examByReference(QStringLiteral("r1")))->exam["is_uploaded"], Row(0));
        JCOMPARE(awaitTask(rows.examByReference(QStringLiteral("r2")))->exam["is_uploaded"], Row(1));
        // Without an id, by reference.
        QVERIFY(awaitTask(rows.markUploaded(std::nullopt, QStringLiteral("usr_a"), QStringLiteral("r1"))));
        JCOMPARE(awaitTask(rows.examByReference(QStringLiteral("r1")))->exam["is_uploaded"], Row(1));
        // Misses: unknown reference, another learner.
        QCOMPARE(awaitTask(rows.markUploaded(std::nullopt, QStringLiteral("usr_a"), QStringLiteral("nope"))),
                 std::nullopt);
        // The id exists but belongs to usr_a, so for usr_b nothing is marked and no time is
        // returned.
        QCOMPARE(awaitTask(rows.markUploaded(idOfR2, QStringLiteral("usr_b"), QString())), std::nullopt);
        // The upload needs no active profile: the caller passes the learner.
        ActiveUserService::instance().setLocalUserId(std::nullopt);
        // The row is already marked, yet marking it again still counts as a hit and gives a time.
        QVERIFY(awaitTask(rows.markUploaded(idOfR2, QStringLiteral("usr_a"), QString())));
    }

    void deleteRemovesTheExamWithItsSubjects()
    {
        TempUserDb temp;
        const ExamResultRows rows;
        awaitTask(rows.saveExam(exam("d1"), { subject("d1", "d1-a", 7), subject("d1", "d1-b", 7) }));
        awaitTask(rows.saveExam(exam("d2"), { subject("d2", "d2-a", 7) }));
        const qint64 id = awaitTask(rows.examByReference(QStringLiteral("d1")))->exam["id"].get<qint64>();

        setUser(QStringLiteral("usr_b"));
        // Deleting is limited to the active learner: for usr_b the id is not found and the row
        // stays.
        QVERIFY(!awaitTask(rows.deleteExam(id)));
        setUser(QStringLiteral("usr_a"));
        QVERIFY(awaitTask(rows.deleteExam(id)));
        // A second delete finds nothing and says so with false instead of failing.
        QVERIFY(!awaitTask(rows.deleteExam(id)));
        QVERIFY(!awaitTask(rows.examByReference(QStringLiteral("d1"))));
        // Asked by reference after the exam is gone, so it shows that the subject rows themselves
        // were deleted and not merely hidden.
        QVERIFY(awaitTask(rows.subjectsOfExam(QStringLiteral("d1"))).empty());
        // Both exams had subjects of course 7; only those of d1 may disappear.
        QCOMPARE(references(awaitTask(rows.subjectsOfCourse(7, 20))), QStringList({ "d2-a" }));
    }

    void subjectHistoryIsNewestFirstAndCapped()
    {
        TempUserDb temp;
        const ExamResultRows rows;
        awaitTask(rows.saveExam(exam("h1"), { subject("h1", "h1-m", 7), subject("h1", "h1-e", 8) }));
        awaitTask(rows.saveExam(exam("h2"), { subject("h2", "h2-m", 7) }));
        // h1-e belongs to course 8 and is left out; of the two for course 7, the one from the
        // later exam comes first.
        QCOMPARE(references(awaitTask(rows.subjectsOfCourse(7, 20))), QStringList({ "h2-m", "h1-m" }));
        // With a limit of 1 the newest row is the one kept.
        QCOMPARE(references(awaitTask(rows.subjectsOfCourse(7, 1))), QStringList({ "h2-m" }));
        JCOMPARE((*awaitTask(rows.subjectByReference(QStringLiteral("h1-e"))))["course_id"], Row(8));
        setUser(QStringLiteral("usr_b"));
        QVERIFY(awaitTask(rows.subjectsOfCourse(7, 20)).empty());
    }

    void everyLearnerOperationNeedsAnActiveProfile()
    {
        TempUserDb temp;
        // Here the id is empty rather than unset, and it must be refused in the same way.
        setUser(QString());
        const ExamResultRows rows;
        const QString none = QStringLiteral("No active user is available.");
        QCOMPARE(failureOf(rows.saveExam(exam("x"), {})), none);
        QCOMPARE(failureOf(rows.latestExams(10)), none);
        QCOMPARE(failureOf(rows.examsInRange(QDateTime::currentDateTime(), QDateTime::currentDateTime())), none);
        QCOMPARE(failureOf(rows.examByReference("x")), none);
        QCOMPARE(failureOf(rows.examByEventId(1)), none);
        QCOMPARE(failureOf(rows.deleteExam(1)), none);
        QCOMPARE(failureOf(rows.saveSubject(subject("x", "y"))), none);
        QCOMPARE(failureOf(rows.subjectsOfCourse(7, 20)), none);
        // The file does not exist until a statement needs it, so its absence shows that each call
        // above checked the learner before reaching the database.
        QVERIFY2(!QFile::exists(temp.path()), "no statement may run without a learner");
    }

    // Child side of the kill test: runs only when started by killedDuringABurst.
    void burstChild()
    {
        const QString folder = qEnvironmentVariable("BP_BURST_DIR");
        // As a private slot this also runs in an ordinary test run, where the variable is not set
        // and it must be skipped, or it would save without end.
        if (folder.isEmpty())
            QSKIP("runs only as the child process of killedDuringABurst");
        DbConnection connection(folder);
        // Installed as the process's connection because saveForever reaches the database through
        // it and is given none itself.
        DbConnection::setInstance(&connection);
        awaitTask(saveForever(), std::chrono::minutes(10));
    }

    void killedDuringABurstLeavesOnlyWholeResults()
    {
        QTemporaryDir dir;
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("BP_BURST_DIR", dir.path());
        child.setProcessEnvironment(env);
        // Naming the slot as an argument makes QTest run only that function in the child; the
        // folder travels in the environment.
        child.start(QCoreApplication::applicationFilePath(), { "burstChild" });
        QVERIFY(child.waitForStarted());
        int reported = 0;
        QByteArray output;
        // Takes the child's complete "saved N" lines: the number of results it has saved whole.
        const auto readReports = [&] {
            // A read can stop in the middle of a line, so the text is collected and only parts up
            // to a newline are taken out: from "saved 4\nsav" the 4 is read and "sav" waits for
            // the next call.
            output += child.readAllStandardOutput();
            for (qsizetype end = output.indexOf('\n'); end >= 0; end = output.indexOf('\n')) {
                const QByteArray line = output.left(end);
                output.remove(0, end + 1);
                // The child's output also holds QTest's own lines, which are dropped. The maximum
                // keeps the count from falling if a number cannot be read, as toInt() then gives
                // 0.
                if (line.startsWith("saved "))
                    reported = std::max(reported, line.mid(6).toInt());
            }
        };
        // Forty results are ten full batches, enough to have the child well into its saving before
        // the kill is prepared.
        QVERIFY(QTest::qWaitFor(
            [&] {
                readReports();
                return reported >= 40;
            },
            60000));
        // Kill in the middle of later saves: once the child has gone on to save more.
        const int before = reported;
        // A further report shows that the child is still saving, so the kill lands in a running
        // burst and not after a stall.
        QVERIFY(QTest::qWaitFor(
            [&] {
                readReports();
                return reported > before;
            },
            60000));
        child.kill();
        // The child must be gone before the file is opened, or it could still be writing during
        // the counts.
        QVERIFY(child.waitForFinished());

        DirectConnection c(QDir(dir.path()).filePath("drift_app.db"));
        // The first read after the kill also makes SQLite recover whatever the child left
        // unfinished, so the checks see the recovered file.
        QCOMPARE(c.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        QCOMPARE(c.scalar("PRAGMA user_version").toInt(), 7);
        const int exams = c.scalar("SELECT COUNT(*) FROM exam_result").toInt();
        // More exams than reported are fine: saves may have been completed after the last line
        // that was read. Fewer would mean that a reported save was lost.
        QVERIFY(exams >= reported);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM exam_course_result").toInt(), exams * 5);
        // The total alone could hide an error, since two exams with 4 and 6 subjects also make 10;
        // this counts the exams whose own number is not five.
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM exam_result e WHERE (SELECT COUNT(*) FROM exam_course_result s "
                          "WHERE s.exam_reference = e.reference) <> 5")
                     .toInt(),
                 0);
    }
};

// Creates a QCoreApplication without a GUI, which applicationFilePath() needs to find this program
// for the child.
QTEST_GUILESS_MAIN(TestExamResultRows)
#include "test_exam_result_rows.moc"
