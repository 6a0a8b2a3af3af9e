/*
 * Runs the stores for exam, theory and notification records against a temporary user database and
 * checks what comes back from them. Small builders make records with fixed values, a store writes
 * them, and the test reads them back through a store or changes the rows with direct SQL in
 * between. A fake clock, the active learner usr_a and an active package with content 1 are set up
 * before each test, and the expected timestamps and scoping rest on these three. Store calls are
 * asynchronous, so awaitTask or failureOf waits for their outcome, though one test starts a save
 * and an update together on purpose.
 */
#include "fixed_active_package.h"
#include "db_test_support.h"
#include "test_registry.h"

#include "fake_time.h"
#include "storage/database/active_package.h"
#include "storage/database/app_notification_db.h"
#include "storage/database/exam_course_result_db.h"
#include "storage/database/exam_result_db.h"
#include "storage/database/sql_statement.h"
#include "storage/database/theory_exam_result_db.h"
#include "storage/database/user_db_schema.h"

#include <QRegularExpression>
#include <optional>

using namespace dbtest;
using Row = nlohmann::ordered_json;

namespace {

// Goes through ExamCourseResult::fromJson instead of setting fields. Every subject gets course 7,
// which the history lookup by course relies on, and visited and attempted follow the question
// count, so 40 questions read as 40 visited and 40 attempted.
ExamCourseResult subject(const std::string &examReference, const std::string &reference, int questions)
{
    Row r;
    r["title"] = "MTH ";
    r["course_id"] = 7;
    r["course_session_id"] = nullptr;
    r["score"] = 3;
    r["num_of_questions"] = questions;
    r["visited"] = questions;
    r["attempted"] = questions;
    r["time_spent"] = 90;
    r["exam_reference"] = examReference;
    r["reference"] = reference;
    r["topic_results"] = Row::object();
    r["question_activities"] = Row::object();
    return ExamCourseResult::fromJson(r);
}

// The JSON carries an empty examCourseResults array and the finished subjects are moved in
// afterwards, so they need not be turned back into JSON. No created_at is set, which leaves the
// store to stamp it.
ExamResult result(const std::string &reference, std::vector<ExamCourseResult> subjects = {})
{
    Row r;
    r["duration"] = 60;
    r["username"] = "Ada";
    r["reference"] = reference;
    r["mode"] = "exam";
    r["exam_content_id"] = 1;
    r["exam_type"] = "utme";
    // Counted here because subjects is moved from further down, after which its size can no longer
    // be relied on.
    r["num_of_courses"] = int(subjects.size());
    r["score_percent"] = 75.5;
    r["show_result"] = false;
    r["examCourseResults"] = Row::array();
    ExamResult e = ExamResult::fromJson(r);
    e.examCourseResults = std::move(subjects);
    return e;
}

// The default content 1 is in the package that init activates, so such a record shows up in
// fetchAll. Another value, such as the 9 used by the list test, puts the record outside it.
TheoryExamResult theory(const QString &reference, int content = 1)
{
    TheoryExamResult t;
    t.username = QStringLiteral("Ada");
    t.reference = reference;
    t.exam_content_id = content;
    t.course_id = 3;
    t.course_code = QStringLiteral("ENG");
    t.duration = 30;
    t.time_spent = 120;
    t.num_of_questions = 2;
    t.is_evaluated = true; // the insert never writes it
    return t;
}

}

// Qt Test calls init and cleanup around every test function and every data row, so each one starts
// with the same clock, learner and package and makes its own TempUserDb.
class TestResultStores : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeClock> clock;
    // An optional lets init build the package afresh and cleanup destroy it, while the test object
    // itself lives through the whole run.
    std::optional<FixedActivePackage> activePackage;

private slots:
    void init()
    {
        // The clock stands still until a test advances it, so records saved before that are
        // stamped exactly 2024-05-06 08:00:00.
        clock = std::make_unique<FakeClock>(QDateTime(QDate(2024, 5, 6), QTime(8, 0, 0)));
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
        activePackage.emplace(QList<int> { 1 });
    }
    void cleanup()
    {
        ActiveUserService::instance().setLocalUserId(std::nullopt);
        activePackage.reset();
        clock.reset();
    }

    // Saves exam-1 twice. The first save writes the rows and stamps created_at. The second finds
    // the reference taken, leaves the stored row alone and copies its id, created_at and upload
    // state into the record passed in.
    void examResultRoundTripAndSecondSaveCopiesStoredValues()
    {
        TempUserDb temp;
        const ExamResultDb db;
        ExamResult first = result("exam-1", { subject("exam-1", "s1", 40), subject("exam-1", "s2", 60) });
        awaitTask(db.createExamResultAndChildren(first));
        QCOMPARE(first.created_at, std::optional<QString>("2024-05-06 08:00:00"));
        // A first save does not hand the new row id back, so code that needs the id has to read
        // the record again.
        QVERIFY(!first.id);

        // Moving on five minutes gives the upload 08:05:00 while created_at stays at 08:00:00, so
        // the checks below can tell the two times apart.
        clock->advance(std::chrono::minutes(5));
        QVERIFY(awaitTask(db.markAsUploaded(std::nullopt, QStringLiteral("usr_a"), QStringLiteral("exam-1"))));

        ExamResult again = result("exam-1");
        again.username = QStringLiteral("Changed");
        awaitTask(db.createExamResultAndChildren(again));
        QVERIFY(again.id);
        QCOMPARE(again.created_at, std::optional<QString>("2024-05-06 08:00:00"));
        QCOMPARE(again.is_uploaded, 1);
        QCOMPARE(again.uploaded_at, std::optional<QString>("2024-05-06 08:05:00"));
        QCOMPARE(again.username, QStringLiteral("Changed")); // other fields stay as they were

        const std::optional<ExamResult> stored = awaitTask(db.fetchByReference(QStringLiteral("exam-1")));
        QVERIFY(stored);
        QCOMPARE(stored->username, QStringLiteral("Ada"));
        QCOMPARE(stored->show_result, false);
        QCOMPARE(stored->score_percent, 75.5);
        QCOMPARE(int(stored->examCourseResults.size()), 2);
        // fetchByReference adds up the questions of the subjects it loads, 40 + 60 = 100.
        QCOMPARE(stored->num_of_questions, 100);
        QCOMPARE(awaitTask(db.fetchAll()).size(), size_t(1));
        // The list read does not fill in that sum, so a record taken from fetchAll shows 0 here
        // although its subjects hold 100 questions.
        QCOMPARE(awaitTask(db.fetchAll()).front().num_of_questions, 0);

        // Both subjects belong to course 7, yet a single entry comes back, and it is s2, the
        // second of the two in the saved list.
        const auto history = awaitTask(ExamCourseResultDb().fetchByCourseId(7, 1));
        QCOMPARE(history.size(), size_t(1));
        QCOMPARE(history.front().reference, QStringLiteral("s2"));
    }

    // The results of a range come straight from their rows: each as the row's JSON would read,
    // stored values of every kind, and a row the JSON reader refuses fails the read the same way.
    void rangeResultsReadAsTheirRows_data()
    {
        // Each row names one column to overwrite and the value to put there. The failure text
        // serves as a flag: the test looks only at whether it is empty, not at its wording.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("failure");
        // A QVariant that has the type QString but no value is bound as SQL NULL.
        const QVariant null = QVariant(QMetaType(QMetaType::QString));
        QTest::newRow("as written") << QString() << QVariant() << QString();
        QTest::newRow("event id") << "event_id" << QVariant(qint64(42)) << QString();
        QTest::newRow("exam number") << "exam_no" << QVariant(QStringLiteral("E-7")) << QString();
        QTest::newRow("uploaded") << "uploaded_at" << QVariant(QStringLiteral("2024-05-06 09:00:00")) << QString();
        QTest::newRow("marked uploaded") << "is_uploaded" << QVariant(qint64(1)) << QString();
        QTest::newRow("no username") << "username" << null << "fails";
        QTest::newRow("shown") << "show_result" << QVariant(qint64(1)) << QString();
        // The column is REAL, so SQLite turns the integer 80 into 80.0 when it is stored.
        QTest::newRow("whole-number percent") << "score_percent" << QVariant(qint64(80)) << QString();
        QTest::newRow("no score") << "score" << null << "fails";
        QTest::newRow("no reference") << "reference" << null << "fails";
        QTest::newRow("no duration") << "duration" << null << "fails";
        // SQLite keeps text that is no number as text even in an INTEGER column, so the wrong kind
        // of value really reaches the reader.
        QTest::newRow("text duration") << "duration" << QVariant(QStringLiteral("long")) << "fails";
    }
    void rangeResultsReadAsTheirRows()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QString, failure);
        TempUserDb temp;
        const ExamResultDb db;
        ExamResult written = result("exam-1");
        awaitTask(db.createExamResultAndChildren(written));
        if (!column.isEmpty()) {
            // A column name cannot be a bound parameter, so it is formatted into the statement,
            // while the value itself is bound.
            awaitTask(DbConnection::instance().database().run([column, stored](QSqlDatabase &sql) {
                runSql(sql, QStringLiteral("UPDATE exam_result SET %1 = ?").arg(column), { stored });
            }));
        }
        // The range spans the whole day of the fake clock, so the record stamped 08:00:00 lies
        // well inside it.
        const QDateTime from(QDate(2024, 5, 6), QTime(0, 0));
        const QDateTime to(QDate(2024, 5, 6), QTime(23, 59, 59));
        // The same rows through their JSON, as the store read them before.
        auto viaJson = [](QSqlDatabase &sql) {
            QSqlQuery q = runSql(sql, QStringLiteral("SELECT * FROM exam_result"));
            std::vector<ExamResult> records;
            for (const Row &row : readRows(q, UserDbSchema::table(QStringLiteral("exam_result"))))
                records.push_back(ExamResult::fromSqliteDb(row));
            return records;
        };
        if (!failure.isEmpty()) {
            QVERIFY(!failureOf(DbConnection::instance().database().run(viaJson)).isEmpty());
            QVERIFY(!failureOf(db.fetchByDateRange(from, to)).isEmpty());
            return;
        }
        const std::vector<ExamResult> expected = awaitTask(DbConnection::instance().database().run(viaJson));
        const std::vector<ExamResult> read = awaitTask(db.fetchByDateRange(from, to));
        QCOMPARE(read.size(), size_t(1));
        QCOMPARE(expected.size(), size_t(1));
        // Comparing the full JSON of both records covers each field that toJson writes, not just
        // the column that was changed.
        QCOMPARE(jsonText(read.front().toJson()), jsonText(expected.front().toJson()));
    }

    void deleteGivesItsMessages()
    {
        TempUserDb temp;
        const ExamResultDb db;
        ExamResult e = result("exam-1", { subject("exam-1", "s1", 40) });
        awaitTask(db.createExamResultAndChildren(e));
        // The save leaves e without an id, so the id is taken from a fresh read.
        const qint64 id = *awaitTask(db.fetchByReference(QStringLiteral("exam-1")))->id;
        const Res<> done = awaitTask(db.deleteById(id));
        QVERIFY(done.isSuccess);
        QCOMPARE(done.message, QStringLiteral("Record deleted successfully"));
        // The row is gone by now, so the same call reports a failure in its result object and does
        // not throw.
        const Res<> again = awaitTask(db.deleteById(id));
        QVERIFY(!again.isSuccess);
        QCOMPARE(again.message, QStringLiteral("Operation failed"));
        // Deleting the exam result takes its course results with it.
        QVERIFY(awaitTask(ExamCourseResultDb().fetchByExamReference(QStringLiteral("exam-1"))).empty());
    }

    void theoryResultIsCreatedOnceAndMarkedUnderTheLearnerOfTheSave()
    {
        TempUserDb temp;
        TheoryExamResultDb db;
        TheoryExamResult t = theory(QStringLiteral("theory-exam-1"));
        // The score update is started before the save has finished.
        auto save = db.create(t);
        t.score = 1.5;
        t.score_percent = 75;
        // The update must wait for the insert and must keep usr_a as its owner, although the
        // active learner changes before either call is awaited. Otherwise it would match no row
        // and the check on mark would fail.
        auto mark = db.updateScores(t);
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_b")); // switch meanwhile
        awaitTask(std::move(save));
        QVERIFY(awaitTask(std::move(mark)));
        awaitTask(db.create(t)); // a second save writes nothing (under usr_b it is a new row)

        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
        const std::optional<TheoryExamResult> stored = awaitTask(db.fetchByReference(QStringLiteral("theory-exam-1")));
        QVERIFY(stored);
        QCOMPARE(stored->score, 1.5);
        QCOMPARE(stored->score_percent, 75.0);
        // The insert leaves is_evaluated out, so true can only come from updateScores.
        QCOMPARE(stored->is_evaluated, true);
        QCOMPARE(stored->time_spent, 120);
        // The table has no updated_at column, yet the record reads one; it equals the time at
        // which the clock stands still.
        QCOMPARE(stored->updated_at, std::optional<QString>("2024-05-06 08:00:00"));

        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_b"));
        const std::optional<TheoryExamResult> other = awaitTask(db.fetchByReference(QStringLiteral("theory-exam-1")));
        QVERIFY(other);
        QCOMPARE(other->is_evaluated, false); // a new row starts unevaluated
        // The score was set on t before this second save, so the insert for usr_b already carries
        // 1.5.
        QCOMPARE(other->score, 1.5);
    }

    // updateScores answers false when no row matches the reference, and does not fail or create
    // one.
    void markingAnUnsavedTheoryResultMatchesNothing()
    {
        TempUserDb temp;
        QVERIFY(!awaitTask(TheoryExamResultDb().updateScores(theory(QStringLiteral("never-saved")))));
    }

    void theoryListIsScopedNewestFirstAndCapped()
    {
        TempUserDb temp;
        TheoryExamResultDb db;
        // With a limit of 50 this saves 52 records, t-0 to t-51. All share one created_at because
        // the clock stands still, so newest first has to follow from the order of insertion.
        for (int i = 0; i < TheoryExamResultDb::listLimit + 2; ++i)
            awaitTask(db.create(theory(QStringLiteral("t-%1").arg(i))));
        // Saved last but with content 9, so it would head the list if the package did not filter
        // it out.
        awaitTask(db.create(theory(QStringLiteral("other"), 9)));
        const auto all = awaitTask(db.fetchAll());
        QCOMPARE(int(all.size()), TheoryExamResultDb::listLimit);
        QCOMPARE(all.front().reference, QStringLiteral("t-51"));
        // Without an active package the list is empty rather than unfiltered.
        activePackage->set(std::nullopt);
        QVERIFY(awaitTask(db.fetchAll()).empty());
    }

    // A stored theory row without answer text reads as no answers; the rest of the list stands.
    void theoryRowWithoutAnswersKeepsTheList_data()
    {
        QTest::addColumn<bool>("null");
        QTest::addColumn<QString>("answers");
        QTest::newRow("NULL") << true << QString();
        QTest::newRow("empty text") << false << QStringLiteral("");
        QTest::newRow("blank text") << false << QStringLiteral("  ");
    }

    void theoryRowWithoutAnswersKeepsTheList()
    {
        QFETCH(bool, null);
        QFETCH(QString, answers);
        TempUserDb temp;
        TheoryExamResultDb db;
        for (const char *reference : { "t-1", "t-2", "t-3" })
            awaitTask(db.create(theory(QString::fromLatin1(reference))));
        {
            // The change goes past the store on a connection of its own, which the block closes
            // before the store reads again.
            DirectConnection direct(temp.path());
            QSqlQuery update(direct.db());
            QVERIFY(update.prepare(
                QStringLiteral("UPDATE theory_exam_result SET question_activities = ? WHERE reference = 't-2'")));
            update.addBindValue(null ? QVariant(QMetaType(QMetaType::QString)) : QVariant(answers));
            QVERIFY(update.exec());
            QCOMPARE(update.numRowsAffected(), 1);
        }
        // Qt Test fails the test if an announced message does not arrive, so the warning is
        // required here and not merely silenced.
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QStringLiteral("theory_exam_result row \"t-2\" without question_activities")));
        const auto all = awaitTask(db.fetchAll());
        QCOMPARE(int(all.size()), 3);
        // The list runs t-3, t-2, t-1, so the damaged row sits in the middle and the rows on
        // either side prove the read went on past it.
        QCOMPARE(all[1].reference, QStringLiteral("t-2"));
        QVERIFY(all[1].questionActivities->empty());
        QCOMPARE(all[1].attempted_questions(), 0);
    }

    void notificationsAreSharedByAllLearners()
    {
        TempUserDb temp;
        // Notifications are written and read with no learner set at all, then again as usr_b, and
        // both see the same rows.
        ActiveUserService::instance().setLocalUserId(std::nullopt);
        const AppNotificationDb db;
        QVERIFY(!awaitTask(db.last()));
        QCOMPARE(awaitTask(db.unreadNotificationCount()), 0);

        AppNotification dated(QStringLiteral("One"), QStringLiteral("first"));
        dated.created_at = QStringLiteral("2020-01-01 00:00:00");
        awaitTask(db.create(dated));
        awaitTask(db.create(AppNotification(QStringLiteral("Two"), QStringLiteral("second"))));
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_b"));
        AppNotification third(QStringLiteral("Three"), QStringLiteral("third"));
        third.payload = QStringLiteral("{\"actions\":null}");
        awaitTask(db.create(third));

        QCOMPARE(awaitTask(db.unreadNotificationCount()), 3);
        // Two and Three are both made without a given created_at under a clock that stands still,
        // so time alone does not decide which is last.
        const std::optional<AppNotification> last = awaitTask(db.last());
        QVERIFY(last);
        QCOMPARE(last->title, QStringLiteral("Three"));
        QCOMPARE(last->payload, std::optional<QString>("{\"actions\":null}"));
        QCOMPARE(last->created_at, std::optional<QString>("2024-05-06 08:00:00"));
        QCOMPARE(last->id, std::optional<qint64>(3));
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included below it.
BP_TEST_GUILESS_MAIN(TestResultStores)
#include "test_result_stores.moc"
