/*
 * Tests the stores for question attempts, bookmarks, streaks and cached values against a temporary
 * database file, with a fake clock, a chosen learner and a fixed active package. A typical case
 * acts through the stores, waits for their tasks with awaitTask, then opens the same file through
 * a DirectConnection and checks the rows by plain SQL. The active learner is held by the
 * ActiveUserService singleton, so a call to activate decides whose rows the store calls after it
 * work on. init and cleanup set up and undo learner, clock and package around every test, so a
 * test may change them without putting them back. Where a test inserts rows by SQL, it first makes
 * a store call, because the file and its tables do not exist until then.
 */
#include "fixed_active_package.h"
#include "../database/db_test_support.h"
#include "test_registry.h"

#include "fake_time.h"
#include "model/record_helpers.h"
#include "storage/database/active_package.h"
#include "storage/practice/bookmarked_question_db.h"
#include "storage/practice/cache_db.h"
#include "storage/practice/cache_handler.h"
#include "storage/practice/question_attempt_db.h"
#include "storage/practice/streak_count_db.h"
#include "storage/practice/streak_db.h"

#include <algorithm>
#include <optional>

using namespace dbtest;
using namespace std::chrono_literals;

namespace {

// The value is also written out in SQL texts, data rows and expected cache keys below, such as
// 'usr_a' and "usr_a:key", so a change here has to be made there as well.
const QString learnerA = QStringLiteral("usr_a");
const QString learnerB = QStringLiteral("usr_b");

// Passing std::nullopt leaves no learner active, the state in which learner-bound store calls are
// expected to fail.
void activate(const std::optional<QString> &id)
{
    ActiveUserService::instance().setLocalUserId(id);
}

// The topic is set after construction, and std::nullopt gives an attempt without a topic. The
// default of 30 s is what the expected time_spent values below refer to.
QuestionAttempt answer(qint64 questionId, const QString &letter, qint64 correct, qint64 course = 1,
                       std::optional<qint64> topic = 10, std::chrono::seconds spent = 30s)
{
    QuestionAttempt a(course, 100, questionId, letter, spent, correct);
    a.topic_id = topic;
    return a;
}

// Tests vary the question and the exam content; the list of bookmarks is filtered by exam content,
// so that number decides under which package a bookmark shows up.
BookmarkedQuestion bookmark(qint64 questionId, qint64 examContent = 1)
{
    return BookmarkedQuestion(QStringLiteral("MTH"), 2, 201, examContent, QStringLiteral("<p>2 + 2?</p>"), questionId,
                              4);
}

// Counts by SQL with an explicit owner, so the result does not depend on the active learner. The
// table name goes into the text through arg because SQL cannot bind an identifier; the owner is
// bound.
qint64 rowsOf(DirectConnection &file, const QString &table, const QString &owner)
{
    return file.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE local_user_id = ?").arg(table), { owner })
        .toLongLong();
}

// Gives "owner:key" texts in order of row id. COALESCE is needed because a global row has a NULL
// owner, and NULL joined with || would make the whole text NULL.
QStringList cacheKeys(DirectConnection &file)
{
    return file.column(QStringLiteral("SELECT COALESCE(local_user_id, 'global') || ':' || key FROM cache ORDER BY id"));
}

// A map with one entry; the correct count 1 and the question count 10 are fixed filler, since the
// tests using it look at which cache rows exist and not at their content.
IdMap<UserPerformance> tally(qint64 id, qint64 attempts)
{
    IdMap<UserPerformance> map;
    map.insert(id, UserPerformance(attempts, 1, 10));
    return map;
}

}

class TestPracticeStores : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeClock> clock;
    // Optional so that init can build a new one for each test and cleanup can destroy it at a set
    // point, before the clock.
    std::optional<FixedActivePackage> activePackage;

private slots:
    // Qt Test runs this before each test function and again before each data row. The start time
    // of 08:00:00 on 2024-05-06 is the base of the timestamps expected below: after
    // clock->advance(2h) a write is stamped 10:00:00.
    void init()
    {
        clock = std::make_unique<FakeClock>(QDateTime(QDate(2024, 5, 6), QTime(8, 0, 0)));
        activate(learnerA);
        activePackage.emplace(QList<int> { 1 });
    }
    // Qt Test also calls this after a failed test, so a test that stopped early while learner B
    // was active does not pass that state on to the next one.
    void cleanup()
    {
        activate(std::nullopt);
        activePackage.reset();
        clock.reset();
    }

    // --- question attempts ---

    void updateOrCreateKeepsOneRowPerQuestion()
    {
        TempUserDb temp;
        const QuestionAttemptDb db;
        // The two answers differ in letter, correctness and time spent, so the row shows for each
        // column whether it came from the first or the second write.
        QuestionAttempt first = answer(5, QStringLiteral("A"), 0, 1, 10, 30s);
        awaitTask(db.updateOrCreate(first));
        // An insert leaves the id of the passed record unset, while the update further down fills
        // it in. Callers can tell the two outcomes apart by this.
        QVERIFY(!first.id);

        // Without a step in time created_at and updated_at would be equal, and the test could not
        // show that just the latter moves.
        clock->advance(2h);
        QuestionAttempt second = answer(5, QStringLiteral("C"), 1, 1, 10, 99s);
        awaitTask(db.updateOrCreate(second));
        QVERIFY(second.id);

        DirectConnection file(temp.path());
        QSqlQuery q = file.exec(QStringLiteral("SELECT id, attempt, is_correct, time_spent, created_at, updated_at "
                                               "FROM question_attempt"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toLongLong(), *second.id);
        QCOMPARE(q.value(1).toString(), QStringLiteral("C"));
        QCOMPARE(q.value(2).toInt(), 1);
        // The update keeps the first time spent: 30 from the first answer, not 99 from the second.
        QCOMPARE(q.value(3).toInt(), 30);
        QCOMPARE(q.value(4).toString(), QStringLiteral("2024-05-06 08:00:00"));
        QCOMPARE(q.value(5).toString(), QStringLiteral("2024-05-06 10:00:00"));
        // A second row would mean that the second answer was inserted instead of replacing the
        // first.
        QVERIFY(!q.next());

        const std::optional<QuestionAttempt> stored = awaitTask(db.fetchByQuestionId(5));
        QVERIFY(stored);
        QCOMPARE(stored->attempt, QStringLiteral("C"));
        QCOMPARE(stored->created_at, std::optional<QString>("2024-05-06 08:00:00"));
    }

    // A list follows the row rules of one record (an existing row keeps its time), records of one
    // question later in the list update the row an earlier one wrote, other learners' rows stay,
    // and a failure writes nothing.
    void updateOrCreateAllInOneTransaction()
    {
        TempUserDb temp;
        const QuestionAttemptDb db;
        QuestionAttempt earlier = answer(5, QStringLiteral("A"), 0, 1, 10, 30s);
        awaitTask(db.updateOrCreate(earlier));
        activate(learnerB);
        // Learner B answers question 6, which learner A's list below also contains. The rows must
        // be matched by learner and question together, or A's write would change B's row.
        QuestionAttempt others = answer(6, QStringLiteral("D"), 0);
        awaitTask(db.updateOrCreate(others));
        activate(learnerA);

        clock->advance(1h);
        // The four entries cover the possible cases: question 5 is already stored, 6 and 7 are
        // new, and the second 6 repeats a question from earlier in the list.
        std::vector<QuestionAttempt> list { answer(5, QStringLiteral("C"), 1, 1, 10, 99s),
                                            answer(6, QStringLiteral("B"), 0), answer(7, QStringLiteral("A"), 1),
                                            answer(6, QStringLiteral("C"), 1) };
        awaitTask(db.updateOrCreateAll(list));
        // An id is set where a row was updated: list[0] hit the stored row and list[3] the row
        // that list[1] had just inserted. list[1] itself was an insert, so its id stays unset.
        QVERIFY(list[0].id);
        QVERIFY(!list[1].id);
        QVERIFY(list[3].id);

        DirectConnection file(temp.path());
        // Question 5 has the new letter but the old 30 s instead of 99. Question 6 appears once
        // with the letter of its last entry.
        QCOMPARE(
            file.column(QStringLiteral("SELECT question_id || ':' || attempt || ':' || is_correct || ':' || time_spent "
                                       "FROM question_attempt WHERE local_user_id = 'usr_a' ORDER BY question_id")),
            (QStringList { "5:C:1:30", "6:C:1:30", "7:A:1:30" }));
        QCOMPARE(rowsOf(file, QStringLiteral("question_attempt"), learnerB), qint64(1));

        // With no active learner the whole call is refused, which serves here as the failing case.
        activate(std::nullopt);
        std::vector<QuestionAttempt> refused { answer(8, QStringLiteral("A"), 1) };
        QVERIFY(!failureOf(db.updateOrCreateAll(refused)).isEmpty());
        // Three rows of learner A and one of learner B; a row for the refused question 8 would
        // make it five.
        QCOMPARE(file.scalar(QStringLiteral("SELECT COUNT(*) FROM question_attempt")).toLongLong(), qint64(4));
    }

    // A null QString as the answer must not be refused or break the later read. The record is
    // written twice so that both the insert and the update are covered; Qt compares null and empty
    // strings as equal, so the check accepts either on reading.
    void emptyAnswerReadsBack()
    {
        TempUserDb temp;
        QuestionAttempt blank = answer(8, QString(), 0);
        awaitTask(QuestionAttemptDb().updateOrCreate(blank));
        awaitTask(QuestionAttemptDb().updateOrCreate(blank));
        QCOMPARE(awaitTask(QuestionAttemptDb().fetchByQuestionId(8))->attempt, QString());
        QCOMPARE(awaitTask(QuestionAttemptDb().fetchAll()).size(), size_t(1));
    }

    // The counts work on one row per question, so they tell how many questions were answered, not
    // how often.
    void countsAndFailList()
    {
        TempUserDb temp;
        const QuestionAttemptDb db;
        // Course 1 gets four questions, one of them correct. Question 4 has no topic and counts
        // for the course alone, and question 5 shares topic 10 but lies in course 2, so topic 10
        // of course 1 has just questions 1 and 2.
        for (QuestionAttempt a : { answer(1, "A", 1, 1, 10), answer(2, "B", 0, 1, 10), answer(3, "C", 0, 1, 11),
                                   answer(4, "D", 0, 1, std::nullopt), answer(5, "A", 1, 2, 10) })
            awaitTask(db.updateOrCreate(a));
        QCOMPARE(awaitTask(db.getAttemptsByCourse(1)), 4);
        QCOMPARE(awaitTask(db.getCorrectAttemptsByCourse(1)), 1);
        QCOMPARE(awaitTask(db.getAttemptsByCourseTopic(1, 10)), 2);
        QCOMPARE(awaitTask(db.getCorrectAttemptsByCourseTopic(1, 10)), 1);
        QCOMPARE(awaitTask(db.fetchFailAttemptsByCourseTopic(1, 10)).size(), size_t(1));

        // Answered again, now rightly: counted as correct, no longer failed.
        QuestionAttempt again = answer(2, "A", 1, 1, 10);
        awaitTask(db.updateOrCreate(again));
        // Still 4, because the new answer to question 2 replaced its row; the correct count rises
        // from 1 to 2.
        QCOMPARE(awaitTask(db.getAttemptsByCourse(1)), 4);
        QCOMPARE(awaitTask(db.getCorrectAttemptsByCourse(1)), 2);
        QCOMPARE(awaitTask(db.getCorrectAttemptsByCourseTopic(1, 10)), 2);
        QVERIFY(awaitTask(db.fetchFailAttemptsByCourseTopic(1, 10)).empty());
        const auto failed = awaitTask(db.fetchFailAttemptsByCourseTopic(1, 11));
        QCOMPARE(failed.size(), size_t(1));
        QCOMPARE(failed.front().question_id, 3);
        // A course without attempts gives 0 and not a failure.
        QCOMPARE(awaitTask(db.getAttemptsByCourse(9)), 0);
    }

    // Checks the size cap and order of fetchAll, and that fetchByDateRange includes both of its
    // end points.
    void fetchAllAndDateRangeBounds()
    {
        TempUserDb temp;
        const QuestionAttemptDb db;
        awaitTask(db.fetchAll()); // creates the file
        // Ids ascend while created_at descends, so the two orders differ.
        const QDateTime base(QDate(2024, 5, 1), QTime(10, 0, 0));
        {
            DirectConnection file(temp.path());
            // One row more than the 600 that fetchAll returns. Row i is created at base + (1000 -
            // i) s, so row 1 is the youngest by time and row 601 the oldest.
            for (int i = 1; i <= 601; ++i)
                file.exec(QStringLiteral("INSERT INTO question_attempt (local_user_id, course_id, course_session_id, "
                                         "question_id, time_spent, attempt, is_correct, created_at) "
                                         "VALUES (?, 1, 1, ?, 1, 'A', 1, ?)"),
                          { learnerA, i, currentDateTimeText(base.addSecs(1000 - i)) });
        }
        const auto all = awaitTask(db.fetchAll());
        QCOMPARE(all.size(), size_t(600));
        // The order is by id, newest id first: 601 down to 2, with row 1 cut off. Ordering by
        // created_at would have put row 1 in front.
        QCOMPARE(all.front().question_id, 601);
        QCOMPARE(all.back().question_id, 2);

        // [base + 500 s, base + 510 s]: rows 500 down to 490; row 489 lies one second after the end.
        const auto range = awaitTask(db.fetchByDateRange(base.addSecs(500), base.addSecs(510)));
        // Row 500 lies at base + 500 s and row 490 at base + 510 s, so 500 - 490 + 1 = 11 rows
        // when both bounds count. The earliest time comes first, which here means the highest id.
        QCOMPARE(range.size(), size_t(11));
        QCOMPARE(range.front().question_id, 500);
        QCOMPARE(range.back().question_id, 490);
        QCOMPARE(range.back().created_at, std::optional<QString>(currentDateTimeText(base.addSecs(510))));
    }

    // A range with more rows than the cap gives its newest rows (still oldest first), so recent
    // practice is never the part that is cut off.
    void dateRangeKeepsTheNewestRows_data()
    {
        QTest::addColumn<int>("rows");       // rows in the range, created one second apart in id order
        QTest::addColumn<int>("sameSecond"); // of them, the last ones created in the same second
        QTest::addColumn<int>("first");      // question id of the first row handed out
        QTest::addColumn<int>("last");
        // The sizes are derived from the store's own constant, so the cases stay at the edge if
        // the cap is changed.
        const int cap = QuestionAttemptDb::dateRangeLimit;
        QTest::newRow("below the cap") << 20 << 0 << 1 << 20;
        QTest::newRow("at the cap") << cap << 0 << 1 << cap;
        QTest::newRow("one over the cap") << cap + 1 << 0 << 2 << cap + 1;
        // With cap + 250 rows the oldest 250 are dropped, so the first one handed out is 251.
        QTest::newRow("many over the cap") << cap + 250 << 0 << 251 << cap + 250;
        // The last ten rows share a created_at, so time alone cannot order them; the cut still has
        // to drop exactly rows 1 to 3.
        QTest::newRow("over the cap, last rows in one second") << cap + 3 << 10 << 4 << cap + 3;
    }

    void dateRangeKeepsTheNewestRows()
    {
        QFETCH(int, rows);
        QFETCH(int, sameSecond);
        QFETCH(int, first);
        QFETCH(int, last);
        TempUserDb temp;
        const QuestionAttemptDb db;
        awaitTask(db.fetchAll()); // creates the file
        const QDateTime base(QDate(2024, 5, 1), QTime(10, 0, 0));
        {
            DirectConnection file(temp.path());
            // One transaction around the inserts spares a separate commit for each of the many
            // rows. It is committed before the store reads, as another connection does not see
            // uncommitted rows.
            QVERIFY(file.db().transaction());
            QSqlQuery insert(file.db());
            QVERIFY(insert.prepare(
                QStringLiteral("INSERT INTO question_attempt (local_user_id, course_id, course_session_id, "
                               "question_id, time_spent, attempt, is_correct, created_at) "
                               "VALUES (?, 1, 1, ?, 1, 'A', 1, ?)")));
            for (int i = 1; i <= rows; ++i) {
                // Caps the second so that the last sameSecond rows share one. With 20 rows and
                // sameSecond 10 the limit is 11, so rows 11 to 20 are all created at second 11.
                // With sameSecond 0 the limit is rows + 1 and has no effect.
                const int second = std::min(i, rows - sameSecond + 1);
                insert.addBindValue(learnerA);
                insert.addBindValue(i);
                insert.addBindValue(currentDateTimeText(base.addSecs(second)));
                QVERIFY(insert.exec());
            }
            QVERIFY(file.db().commit());
        }
        // The range starts before the first row and ends after the last, so nothing but the cap
        // can leave a row out.
        const auto range = awaitTask(db.fetchByDateRange(base, base.addSecs(rows + 1)));
        QCOMPARE(int(range.size()), std::min(rows, QuestionAttemptDb::dateRangeLimit));
        QCOMPARE(int(range.front().question_id), first);
        QCOMPARE(int(range.back().question_id), last);
        // The strict comparison also covers rows with the same created_at: they must come in
        // ascending id order.
        for (std::size_t i = 1; i < range.size(); ++i)
            QVERIFY(range[i - 1].question_id < range[i].question_id); // oldest first
    }

    // A delete must drop the cached overall analysis and the one of the affected course even when
    // it removes no attempt, hence the cases without rows.
    void deletesDropBothCachedAnalyses_data()
    {
        QTest::addColumn<bool>("byTopic");
        QTest::addColumn<bool>("withRows");
        QTest::addColumn<int>("deleted");
        // Course 7 holds questions 1 and 2, so deleting the course removes two rows; topic 70 in
        // it holds question 1 alone. Question 3 has the same topic in course 8 and has to survive
        // both deletes.
        QTest::newRow("course with rows") << false << true << 2;
        QTest::newRow("course without rows") << false << false << 0;
        QTest::newRow("topic with rows") << true << true << 1;
        QTest::newRow("topic without rows") << true << false << 0;
    }
    void deletesDropBothCachedAnalyses()
    {
        QFETCH(bool, byTopic);
        QFETCH(bool, withRows);
        QFETCH(int, deleted);
        TempUserDb temp;
        const QuestionAttemptDb db;
        if (withRows) {
            for (QuestionAttempt a : { answer(1, "A", 1, 7, 70), answer(2, "B", 0, 7, 71), answer(3, "C", 0, 8, 70) })
                awaitTask(db.updateOrCreate(a));
        }
        // Learner B gets an attempt in the same course and topic and a cached analysis, so a
        // delete that ignored the learner would be noticed.
        activate(learnerB);
        QuestionAttempt other = answer(1, "A", 1, 7, 70);
        awaitTask(db.updateOrCreate(other));
        awaitTask(CacheHandler::instance().setPerformanceAnalysis(tally(7, 1)));
        activate(learnerA);
        CacheHandler &cache = CacheHandler::instance();
        // Three entries for learner A: the overall analysis and the one of course 7 must go, the
        // one of course 8 must stay, since its attempts are untouched.
        awaitTask(cache.setPerformanceAnalysis(tally(7, 3)));
        awaitTask(cache.setCoursePerformanceAnalysis(7, tally(70, 2)));
        awaitTask(cache.setCoursePerformanceAnalysis(8, tally(70, 1)));

        const int n = byTopic ? awaitTask(db.deleteByCourseTopic(7, 70)) : awaitTask(db.deleteByCourse(7));
        QCOMPARE(n, deleted);

        DirectConnection file(temp.path());
        // Learner B's entry comes first because it was written first and cacheKeys sorts by id.
        QCOMPARE(cacheKeys(file), QStringList({ "usr_b:performance_analysis", "usr_a:course_performance_analysis8" }));
        QCOMPARE(rowsOf(file, QStringLiteral("question_attempt"), learnerB), 1);
        // Of learner A's three rows 1 is left after the course delete and 2 after the topic
        // delete.
        QCOMPARE(rowsOf(file, QStringLiteral("question_attempt"), learnerA), withRows ? 3 - deleted : 0);
    }

    // Learner-bound calls of four stores fail with the same message when nobody is active.
    void noActiveLearnerTouchesNothing()
    {
        TempUserDb temp;
        activate(std::nullopt);
        const QString message = QStringLiteral("No active user is available.");
        QuestionAttempt a = answer(1, "A", 1);
        QCOMPARE(failureOf(QuestionAttemptDb().updateOrCreate(a)), message);
        QCOMPARE(failureOf(BookmarkedQuestionDb().create(bookmark(1))), message);
        QCOMPARE(failureOf(StreakDb().recordDay(StreakType::exam, clock->now())), message);
        QCOMPARE(failureOf(CacheDb().fetchByKey(QStringLiteral("performance_analysis"), CacheScope::user)), message);
        // The refusal has to come before the database is opened, as opening it for these calls
        // would already have created the file.
        QVERIFY(!QFile::exists(temp.path()));
        // The global scope needs no learner.
        QCOMPARE(awaitTask(CacheDb().deleteAll()).message, QStringLiteral("Record cleared successfully"));
    }

    // --- profile isolation: what learner B sees and changes of learner A's rows ---

    void profileIsolation_data()
    {
        QTest::addColumn<QString>("operation");
        // Each text is both the name of the data row and the selector for the if chain in the
        // test. A new operation needs an entry here and a branch there; without the branch the
        // test ends in QFAIL.
        for (const char *op :
             { "attempt fetchByQuestionId", "attempt fetchAll", "attempt count", "attempt update",
               "attempt deleteByCourse", "bookmark fetchAll", "bookmark fetchByQuestionId", "bookmark deleteById",
               "streak fetchAll", "streak last", "streak fetchByReference", "run fetchByBatchReference", "run current",
               "run best", "run incrementCount", "cache fetchByKey", "cache deleteByKey", "cache updateValue" })
            QTest::newRow(op) << QString::fromLatin1(op);
    }
    void profileIsolation()
    {
        QFETCH(QString, operation);
        TempUserDb temp;
        // Learner A's rows.
        QuestionAttempt a = answer(5, "A", 1, 1, 10);
        awaitTask(QuestionAttemptDb().updateOrCreate(a));
        awaitTask(BookmarkedQuestionDb().create(bookmark(5)));
        // Recording the day also creates the learner's running streak, which currentStreakCount
        // reads further down.
        QVERIFY(awaitTask(StreakDb().recordDay(StreakType::exam, clock->now())));
        awaitTask(CacheDb().create(Cache(QStringLiteral("k"), QStringLiteral("a")), CacheScope::user));
        // The real ids are read while learner A is active, so that learner B can later be tested
        // with ids that do exist. A made-up id would fail for the wrong reason.
        const qint64 attemptId = *(awaitTask(QuestionAttemptDb().fetchByQuestionId(5))->id);
        const qint64 bookmarkId = *(awaitTask(BookmarkedQuestionDb().fetchByQuestionId(5))->id);
        const StreakCount run = *awaitTask(StreakCountDb().currentStreakCount());
        const qint64 cacheId = *(awaitTask(CacheDb().fetchByKey(QStringLiteral("k"), CacheScope::user))->id);
        DirectConnection file(temp.path());
        // A picture of learner A's data, taken by SQL before the switch and compared with the same
        // queries at the end.
        const QString before = file.column(QStringLiteral("SELECT * FROM question_attempt")).join(',')
            + file.column(QStringLiteral("SELECT count || end_date FROM streak_count")).join(',')
            + file.column(QStringLiteral("SELECT value FROM cache")).join(',');

        activate(learnerB);
        // Each branch turns its result into a number: a row count, or 0 and 1 for a flag. The
        // expected value is 0 for every operation.
        qint64 seen = 0; // rows learner B saw or changed
        if (operation == "attempt fetchByQuestionId")
            seen = awaitTask(QuestionAttemptDb().fetchByQuestionId(5)).has_value();
        else if (operation == "attempt fetchAll")
            seen = qint64(awaitTask(QuestionAttemptDb().fetchAll()).size());
        else if (operation == "attempt count")
            seen = awaitTask(QuestionAttemptDb().getAttemptsByCourse(1))
                + awaitTask(QuestionAttemptDb().getAttemptsByCourseTopic(1, 10));
        else if (operation == "attempt update") {
            // Learner B sends a record that carries the id of learner A's row; the update must
            // report 0 changed rows and not go by the id alone.
            QuestionAttempt forged = answer(5, "D", 0);
            forged.id = attemptId;
            seen = awaitTask(QuestionAttemptDb().update(forged));
        } else if (operation == "attempt deleteByCourse")
            seen = awaitTask(QuestionAttemptDb().deleteByCourse(1));
        else if (operation == "bookmark fetchAll")
            seen = qint64(awaitTask(BookmarkedQuestionDb().fetchAll()).size());
        else if (operation == "bookmark fetchByQuestionId")
            seen = awaitTask(BookmarkedQuestionDb().fetchByQuestionId(5)).has_value();
        else if (operation == "bookmark deleteById") {
            // Deleting another learner's bookmark gives the same answer as deleting one that does
            // not exist, so the reply does not tell that the id is in use.
            const Res<> res = awaitTask(BookmarkedQuestionDb().deleteById(bookmarkId));
            QCOMPARE(res.message, QStringLiteral("Operation failed"));
            seen = res.isSuccess;
        } else if (operation == "streak fetchAll")
            seen = qint64(awaitTask(StreakDb().fetchAll()).size());
        else if (operation == "streak last")
            seen = awaitTask(StreakDb().last()).has_value();
        else if (operation == "streak fetchByReference")
            seen = awaitTask(StreakDb().fetchByReference(QStringLiteral("2024-05-06"))).has_value();
        else if (operation == "run fetchByBatchReference")
            seen = awaitTask(StreakCountDb().fetchByBatchReference(run.batch_reference)).has_value();
        else if (operation == "run current")
            seen = awaitTask(StreakCountDb().currentStreakCount()).has_value();
        else if (operation == "run best")
            seen = awaitTask(StreakCountDb().fetchBestStreak()).has_value();
        else if (operation == "run incrementCount")
            seen = awaitTask(StreakCountDb().incrementCount(run));
        else if (operation == "cache fetchByKey")
            seen = awaitTask(CacheDb().fetchByKey(QStringLiteral("k"), CacheScope::user)).has_value();
        else if (operation == "cache deleteByKey")
            seen = awaitTask(CacheDb().deleteByKey(QStringLiteral("k"), CacheScope::user)).isSuccess;
        else if (operation == "cache updateValue")
            awaitTask(
                CacheDb().updateValue(cacheId, Cache(QStringLiteral("k"), QStringLiteral("b")), CacheScope::user));
        else
            QFAIL("unknown operation");
        QCOMPARE(seen, 0);

        // Needed besides the check of seen: the "cache updateValue" branch sets no result, so a
        // changed value would show up here alone.
        const QString after = file.column(QStringLiteral("SELECT * FROM question_attempt")).join(',')
            + file.column(QStringLiteral("SELECT count || end_date FROM streak_count")).join(',')
            + file.column(QStringLiteral("SELECT value FROM cache")).join(',');
        QCOMPARE(after, before);
        // Bookmarks and streak days are not part of the compared texts, so their rows are counted
        // separately.
        QCOMPARE(rowsOf(file, QStringLiteral("bookmarked_question"), learnerA), 1);
        QCOMPARE(rowsOf(file, QStringLiteral("streak"), learnerA), 1);
    }

    // --- bookmarks ---

    void bookmarkOncePerQuestionAcrossPackages()
    {
        // A bookmark is unique per learner and question, whatever the exam content. A repeated
        // create counts as a success, with its own message, and leaves the stored row as it was.
        TempUserDb temp;
        const BookmarkedQuestionDb db;
        const Res<> first = awaitTask(db.create(bookmark(9, 1)));
        QVERIFY(first.isSuccess);
        QCOMPARE(first.message, QStringLiteral("Question bookmarked successfully"));

        activePackage->set(QList<int> { 3 });
        // The same question under exam content 3. Had this created or moved a row, fetchAll would
        // now list it, as content 3 is the active package.
        const Res<> again = awaitTask(db.create(bookmark(9, 3)));
        QVERIFY(again.isSuccess);
        QCOMPARE(again.message, QStringLiteral("This question has already been bookmarked"));
        QVERIFY(awaitTask(db.fetchAll()).empty()); // the bookmark belongs to exam content 1

        DirectConnection file(temp.path());
        QCOMPARE(rowsOf(file, QStringLiteral("bookmarked_question"), learnerA), 1);
        // The bookmark was built without a session, and the column holds an empty text rather than
        // NULL, which is also how it reads back.
        QCOMPARE(file.scalar(QStringLiteral("SELECT session IS NULL FROM bookmarked_question")).toInt(), 0);
        QCOMPARE(awaitTask(db.fetchByQuestionId(9))->session, std::optional<QString>(""));
    }

    void bookmarkListFollowsTheActivePackage_data()
    {
        QTest::addColumn<std::optional<QList<int>>>("package");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QList<qint64>>("questions");
        // The test stores questions 1 to 3 under the exam content of the same number, so the
        // expected questions can be read as content numbers.
        QTest::newRow("two of three contents") << std::optional(QList<int> { 3, 1 }) << 100 << QList<qint64> { 3, 1 };
        // The package names 1, 2, 3 but the result is 3, 2: the list runs from the newest bookmark
        // to the oldest, and the limit cuts off the old end.
        QTest::newRow("limit") << std::optional(QList<int> { 1, 2, 3 }) << 2 << QList<qint64> { 3, 2 };
        // An empty package and no package at all are separate inputs, and both must give an empty
        // list instead of every bookmark.
        QTest::newRow("package without contents") << std::optional(QList<int> {}) << 100 << QList<qint64> {};
        QTest::newRow("no active package: empty, as the result lists")
            << std::optional<QList<int>>() << 100 << QList<qint64> {};
    }
    void bookmarkListFollowsTheActivePackage()
    {
        QFETCH(std::optional<QList<int>>, package);
        QFETCH(int, limit);
        QFETCH(QList<qint64>, questions);
        TempUserDb temp;
        const BookmarkedQuestionDb db;
        for (int content = 1; content <= 3; ++content)
            awaitTask(db.create(bookmark(content, content)));
        // Set after the bookmarks are stored, so the package affects the listing alone.
        activePackage->set(package);
        QList<qint64> listed;
        for (const BookmarkedQuestion &b : awaitTask(db.fetchAll(limit)))
            listed << b.question_id;
        QCOMPARE(listed, questions);
    }

    void bookmarkDelete()
    {
        TempUserDb temp;
        const BookmarkedQuestionDb db;
        awaitTask(db.create(bookmark(4)));
        // create hands back no id, so it is looked up through the question.
        const qint64 id = *awaitTask(db.fetchByQuestionId(4))->id;
        const Res<> done = awaitTask(db.deleteById(id));
        QVERIFY(done.isSuccess);
        QCOMPARE(done.message, QStringLiteral("Record deleted successfully"));
        // The row is already gone, and deleting nothing is reported as a failure rather than
        // passed over.
        const Res<> again = awaitTask(db.deleteById(id));
        QVERIFY(!again.isSuccess);
        QCOMPARE(again.message, QStringLiteral("Operation failed"));
    }

    // --- cache ---

    void cacheScopes_data()
    {
        // Visibility depends on scope and reader: a user row is seen by its own learner in the
        // user scope, a global row by any learner in the global scope. Neither scope falls back to
        // the other.
        QTest::addColumn<CacheScope>("writeScope");
        QTest::addColumn<CacheScope>("readScope");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<bool>("visible");
        QTest::newRow("user, same learner") << CacheScope::user << CacheScope::user << learnerA << true;
        QTest::newRow("user, other learner") << CacheScope::user << CacheScope::user << learnerB << false;
        QTest::newRow("user, read global") << CacheScope::user << CacheScope::global << learnerA << false;
        QTest::newRow("global, read user") << CacheScope::global << CacheScope::user << learnerA << false;
        QTest::newRow("global, other learner") << CacheScope::global << CacheScope::global << learnerB << true;
    }
    void cacheScopes()
    {
        QFETCH(CacheScope, writeScope);
        QFETCH(CacheScope, readScope);
        QFETCH(QString, reader);
        QFETCH(bool, visible);
        TempUserDb temp;
        const CacheDb db;
        awaitTask(db.create(Cache(QStringLiteral("key"), QStringLiteral("first")), writeScope));
        activate(reader);
        QCOMPARE(awaitTask(db.fetchByKey(QStringLiteral("key"), readScope)).has_value(), visible);
        // A create in the reading scope writes the same row only when it was visible.
        awaitTask(db.create(Cache(QStringLiteral("key"), QStringLiteral("second")), readScope));
        DirectConnection file(temp.path());
        // If the first row was visible the second create replaced its value, leaving one row;
        // otherwise it added one under another owner, leaving two.
        QCOMPARE(file.scalar(QStringLiteral("SELECT COUNT(*) FROM cache")).toInt(), visible ? 1 : 2);
        // The new value is read in both cases, which for a visible row proves that create
        // overwrites and does not just skip an existing key.
        QCOMPARE(awaitTask(db.fetchByKey(QStringLiteral("key"), readScope))->value, QStringLiteral("second"));
    }

    // Writing an existing key updates the row in place: id and created_at stay, while value and
    // updated_at change.
    void cacheCreateOnExistingKeyKeepsTheRow()
    {
        TempUserDb temp;
        const CacheDb db;
        awaitTask(db.create(Cache(QStringLiteral("key"), QStringLiteral("1")), CacheScope::user));
        const Cache first = *awaitTask(db.fetchByKey(QStringLiteral("key"), CacheScope::user));
        clock->advance(1h);
        awaitTask(db.create(Cache(QStringLiteral("key"), QStringLiteral("2")), CacheScope::user));
        const Cache second = *awaitTask(db.fetchByKey(QStringLiteral("key"), CacheScope::user));
        QCOMPARE(second.id, first.id);
        QCOMPARE(second.created_at, std::optional<QString>("2024-05-06 08:00:00"));
        QCOMPARE(second.updated_at, std::optional<QString>("2024-05-06 09:00:00"));
        QCOMPARE(second.value, QStringLiteral("2"));
    }

    void overlappingCreatesMakeOneRow()
    {
        TempUserDb temp;
        const CacheDb db;
        // Both tasks are made before either is awaited, so their work may overlap. If each looked
        // for the key before the other had stored it, two rows would result. The global scope is
        // the harder case: its owner is NULL, and SQLite treats NULLs as distinct in a UNIQUE
        // constraint.
        auto one = db.create(Cache(QStringLiteral("key"), QStringLiteral("1")), CacheScope::global);
        auto two = db.create(Cache(QStringLiteral("key"), QStringLiteral("2")), CacheScope::global);
        awaitTask(std::move(one));
        awaitTask(std::move(two));
        DirectConnection file(temp.path());
        QCOMPARE(file.scalar(QStringLiteral("SELECT COUNT(*) FROM cache")).toInt(), 1);
    }

    // Each change sees what the one before it stored; a change that fails or gives nothing leaves
    // the row as it was.
    void overlappingChangesKeepEveryChange()
    {
        TempUserDb temp;
        const CacheDb db;
        // Builds a change function that adds a piece to the current value, or to an empty text
        // when there is no row yet. The piece is captured by value because the inner function runs
        // after append has returned.
        const auto append = [](const QString &part) {
            return [part](const std::optional<QString> &current) -> std::optional<QString> {
                return current.value_or(QString()) + part;
            };
        };
        auto one = db.change(QStringLiteral("key"), CacheScope::user, append(QStringLiteral("a")));
        auto two = db.change(QStringLiteral("key"), CacheScope::user, append(QStringLiteral("b")));
        QVERIFY(awaitTask(std::move(one)));
        QVERIFY(awaitTask(std::move(two)));
        // "ab" needs the second change to start from the stored "a". Had both read the missing row
        // first, the later write would have left "b" alone.
        QCOMPARE(awaitTask(db.fetchByKey(QStringLiteral("key"), CacheScope::user))->value, QStringLiteral("ab"));

        // Returning std::nullopt means "leave it as it is", and change reports this with false.
        QVERIFY(!awaitTask(db.change(QStringLiteral("key"), CacheScope::user,
                                     [](const std::optional<QString> &) { return std::optional<QString>(); })));
        QVERIFY(!failureOf(db.change(QStringLiteral("key"), CacheScope::user,
                                     [](const std::optional<QString> &) -> std::optional<QString> {
                                         // An exception thrown inside the change function must
                                         // reach the caller as a failure of the task and undo
                                         // nothing but its own change.
                                         throw StateError(QStringLiteral("bad"));
                                     }))
                     .isEmpty());
        QCOMPARE(awaitTask(db.fetchByKey(QStringLiteral("key"), CacheScope::user))->value, QStringLiteral("ab"));
        DirectConnection file(temp.path());
        QCOMPARE(file.scalar(QStringLiteral("SELECT COUNT(*) FROM cache")).toInt(), 1);
        // For another learner the same key has no row, so the function starts from nothing and the
        // value is "c", not "abc".
        activate(QStringLiteral("usr_other"));
        QVERIFY(awaitTask(db.change(QStringLiteral("key"), CacheScope::user, append(QStringLiteral("c")))));
        QCOMPARE(awaitTask(db.fetchByKey(QStringLiteral("key"), CacheScope::user))->value, QStringLiteral("c"));
    }

    void courseListAge_data()
    {
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<bool>("served");
        QTest::newRow("just written") << qint64(0) << true;
        // 191 hours, or 687600 s, is still served, while the next row with 691200 s is not. The
        // limit therefore lies after 7 days 23 hours and at 8 days at the latest.
        QTest::newRow("7 days 23 hours") << qint64((7 * 24 + 23) * 3600) << true;
        QTest::newRow("8 days") << qint64(8 * 24 * 3600) << false;
        // A negative age moves the clock back after the write, so the row carries a time ahead of
        // now. It counts as fresh and not as invalid.
        QTest::newRow("written in the future") << qint64(-3600) << true;
    }
    void courseListAge()
    {
        QFETCH(qint64, ageSeconds);
        QFETCH(bool, served);
        TempUserDb temp;
        CacheHandler &cache = CacheHandler::instance();
        Course course(2, QStringLiteral("MTH"));
        course.course_title = QStringLiteral("Mathematics");
        awaitTask(cache.setCourseList(3, { course }));
        clock->advance(std::chrono::seconds(ageSeconds));
        const auto list = awaitTask(cache.getCoursesList(3));
        QCOMPARE(list.has_value(), served);
        // The list may be read just in the served cases; in the others the optional is empty.
        if (served) {
            QCOMPARE(list->size(), size_t(1));
            QCOMPARE(list->front().course_title, std::optional<QString>("Mathematics"));
        }
        DirectConnection file(temp.path());
        QCOMPARE(cacheKeys(file), QStringList { "global:list_courses_for_exam3" }); // a stale row stays
    }

    void courseListWithoutUpdateTimeIsServed()
    {
        TempUserDb temp;
        awaitTask(CacheHandler::instance().setCourseList(3, {}));
        {
            DirectConnection file(temp.path());
            // Removes the time from which the age is worked out, which is done by SQL since the
            // write through the handler sets it.
            file.exec(QStringLiteral("UPDATE cache SET updated_at = NULL"));
        }
        // Thirty days is well past the age at which a dated row is refused, so the list is served
        // because its time is missing and not because it is recent.
        clock->advance(std::chrono::hours(24 * 30));
        const auto list = awaitTask(CacheHandler::instance().getCoursesList(3));
        QVERIFY(list);
        // A stored empty list is a hit: the optional has a value and the list in it is empty,
        // unlike a miss.
        QVERIFY(list->empty());
    }

    void unreadableRowIsAMissAndGoes_data()
    {
        // The values fail at different depths: text that is no JSON, valid JSON with the wrong
        // kind of element, an entry whose key is not an id, and an entry whose value is not an
        // object.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("value");
        QTest::newRow("course list, not JSON") << "list_courses_for_exam3"
                                               << ""
                                               << "[{";
        QTest::newRow("course list, element not an object") << "list_courses_for_exam3"
                                                            << ""
                                                            << "[1]";
        QTest::newRow("analysis, not JSON") << "performance_analysis"
                                            << "usr_a"
                                            << "{oops";
        QTest::newRow("analysis, key not a number")
            << "performance_analysis"
            << "usr_a"
            << R"({"x":{"numOfAttempts":1,"numOfCorrectAttempts":1,"numOfQuestions":1}})";
        QTest::newRow("topic analysis, value of the wrong kind") << "course_performance_analysis7"
                                                                 << "usr_a"
                                                                 << R"({"4":"many"})";
    }
    void unreadableRowIsAMissAndGoes()
    {
        QFETCH(QString, key);
        QFETCH(QString, owner);
        QFETCH(QString, value);
        TempUserDb temp;
        CacheHandler &cache = CacheHandler::instance();
        awaitTask(CacheDb().deleteAll()); // creates the file
        {
            DirectConnection file(temp.path());
            // An empty owner is bound as a NULL string, which makes the row a global one. Both
            // times equal the fake clock's now, so age cannot be the reason for the miss.
            file.exec(QStringLiteral("INSERT INTO cache (local_user_id, key, value, created_at, updated_at) "
                                     "VALUES (?, ?, ?, '2024-05-06 08:00:00', '2024-05-06 08:00:00')"),
                      { owner.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(owner), key, value });
        }
        // The getter must fit the key: the 3 and the 7 passed here are the numbers at the end of
        // the keys in the data rows. With other numbers the row would not be found and the miss
        // would prove nothing.
        if (key.startsWith(QLatin1String("list_")))
            QVERIFY(!awaitTask(cache.getCoursesList(3)));
        else if (key == QLatin1String("performance_analysis"))
            QVERIFY(!awaitTask(cache.getPerformanceAnalysis()));
        else
            QVERIFY(!awaitTask(cache.getCoursePerformanceAnalysis(7)));
        DirectConnection file(temp.path());
        // Reading has to remove the damaged row, not just pass over it, so that the next read does
        // not meet it again.
        QCOMPARE(file.scalar(QStringLiteral("SELECT COUNT(*) FROM cache")).toInt(), 0);
    }

    void analysesRoundTrip()
    {
        TempUserDb temp;
        CacheHandler &cache = CacheHandler::instance();
        // Before the first write there is no value at all; after an empty map is written there is
        // a value that is empty. Callers can so tell "not computed" from "computed, nothing
        // there".
        QVERIFY(!awaitTask(cache.getPerformanceAnalysis()));
        awaitTask(cache.setPerformanceAnalysis({}));
        const auto empty = awaitTask(cache.getPerformanceAnalysis());
        QVERIFY(empty);
        QVERIFY(empty->empty());

        IdMap<UserPerformance> topics;
        // The three numbers are attempts, correct attempts and questions. They differ within each
        // entry, so values swapped on the way to JSON and back would be noticed in the fields
        // checked.
        topics.insert(12, UserPerformance(6, 4, 10));
        topics.insert(3, UserPerformance(1, 0, 2));
        awaitTask(cache.setCoursePerformanceAnalysis(7, topics));
        const auto read = awaitTask(cache.getCoursePerformanceAnalysis(7));
        QVERIFY(read);
        QCOMPARE(read->size(), size_t(2));
        QCOMPARE(read->find(12)->numOfCorrectAttempts, 4);
        QCOMPARE(read->find(3)->numOfQuestions, 2);
        // Course 7 was written and course 8 was not, so the course id has to be part of the key.
        QVERIFY(!awaitTask(cache.getCoursePerformanceAnalysis(8)));
    }

    void cacheDeletes()
    {
        TempUserDb temp;
        const CacheDb db;
        // Clearing an empty cache is a success, in contrast to deleteByKey, which fails when there
        // is no such row.
        const Res<> none = awaitTask(db.deleteAll());
        QVERIFY(none.isSuccess);
        QCOMPARE(none.message, QStringLiteral("Record cleared successfully"));

        // The same key exists once per scope, so the deletes below show that they act on the right
        // one.
        awaitTask(db.create(Cache(QStringLiteral("key"), QStringLiteral("mine")), CacheScope::user));
        awaitTask(db.create(Cache(QStringLiteral("key"), QStringLiteral("shared")), CacheScope::global));
        awaitTask(db.create(Cache(QStringLiteral("other"), QStringLiteral("shared")), CacheScope::global));
        const Res<> cleared = awaitTask(db.deleteAll());
        QVERIFY(cleared.isSuccess);
        DirectConnection file(temp.path());
        // deleteAll clears the global rows and leaves the learner's own row in place.
        QCOMPARE(cacheKeys(file), QStringList { "usr_a:key" });

        // The global row of this key is gone by now. The learner's row with the same key must
        // neither be deleted in its place nor turn the result into a success.
        const Res<> absent = awaitTask(db.deleteByKey(QStringLiteral("key"), CacheScope::global));
        QVERIFY(!absent.isSuccess);
        QCOMPARE(absent.message, QStringLiteral("Operation failed"));
        const Res<> present = awaitTask(db.deleteByKey(QStringLiteral("key"), CacheScope::user));
        QVERIFY(present.isSuccess);
        QCOMPARE(present.message, QStringLiteral("Record deleted successfully"));
        QVERIFY(cacheKeys(file).isEmpty());
    }
};

// The test class is defined in a source file and uses Q_OBJECT, so the moc output has to be
// included below it; without that include its meta-object code would be missing at link time.
BP_TEST_GUILESS_MAIN(TestPracticeStores)
#include "test_practice_stores.moc"
