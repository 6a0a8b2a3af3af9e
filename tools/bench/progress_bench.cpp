// Progress records:
// 1. MistakeReviewQueueRepository::recordQuestionAttempts of a 180-answer exam into a queue of
//    5 000 entries (stored as rows), against the floor of raw prepared inserts of the rows of
//    those 180 questions in one transaction, in the same run.
//    The queue is filled as in use: entries come in batches of one exam (180 answers) a day, each
//    batch under one time.
// 2. PostExamReviewAnalyzer::analyze of a 100-question subject against a plain pass over its
//    activities.
//   progress_bench [runs]
#include "bench_queue.h"
#include "bench_support.h"
#include "exam/submission/mistake_review_queue.h"
#include "model/exam/exam_course.h"
#include "model/json/json_fields.h"
#include "exam/mistake_review/mistake_review_queue_repository.h"
#include "exam/smart_review/post_exam_review_analyzer.h"
#include "storage/database/db_connection.h"
#include "storage/database/sql_statement.h"
#include "storage/practice/cache_db.h"
#include "storage/users/active_user_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

namespace {

using bench::median;
using bench::wait;

// Builds a minimal question through the JSON reader. The right answer is always A, and both halves
// of the bench choose their right and wrong attempts by that. The topic follows from the id, so
// ids spread over topics 1 to 12: id 11 gives 12, id 12 gives 1.
Question question(qint64 id)
{
    return Question::fromJson(Json { { "id", id },
                                     { "course_session_id", 90 },
                                     { "question", "Q" },
                                     { "question_no", id },
                                     { "option_a", "a" },
                                     { "option_b", "b" },
                                     { "option_c", "c" },
                                     { "option_d", "d" },
                                     { "answer", "A" },
                                     { "topic_id", 1 + id % 12 } });
}

// 180 answers: two in three wrong, a third of them to questions already queued.
std::vector<MistakeReviewAttemptRecord> examAnswers()
{
    std::vector<MistakeReviewAttemptRecord> records;
    for (int i = 0; i < 180; ++i) {
        // The two id ranges cannot meet, so the 180 ids are distinct: every third answer takes
        // 10000, 10021 and so on up to 11239, the others 501 to 679.
        const qint64 id = i % 3 == 0 ? 10000 + i * 7 : 500 + i;
        const bool correct = i % 3 == 2;
        // Integer division splits the answers into four blocks of 45, numbered 1 to 4.
        QuestionAttempt attempt(1 + i / 45, 90, id, correct ? QStringLiteral("A") : QStringLiteral("C"),
                                std::chrono::seconds(20 + i % 50), correct ? 1 : 0);
        // Same formula as in question(), so the attempt and its question carry the same topic: id
        // 10000 gives 5 in both.
        attempt.topic_id = 1 + id % 12;
        records.push_back(MistakeReviewAttemptRecord { attempt, question(id), 7 });
    }
    return records;
}

// The queue rows of the exam's questions as stored: question id, due instant, entry.
QCoro::Task<std::vector<QVariantList>> rowsOfExam(std::vector<qint64> questionIds)
{
    // The lambda holds its own copy of the ids, so the job does not lean on this coroutine's
    // frame.
    auto read = DbConnection::userDatabase().run([questionIds](QSqlDatabase &db) {
        std::vector<QVariantList> rows;
        // One lookup per id keeps the rows in the order of the ids. An id with no row adds
        // nothing, so the result can be shorter than the list.
        for (const qint64 id : questionIds) {
            QSqlQuery q = runSql(db,
                                 QStringLiteral("SELECT question_id, next_review_at, entry FROM mistake_review_entry "
                                                "WHERE question_id = ?"),
                                 { id });
            while (q.next())
                rows.push_back({ q.value(0), q.value(1), q.value(2) });
        }
        return rows;
    });
    std::vector<QVariantList> rows = co_await std::move(read);
    co_return rows;
}

// Raw prepared inserts of the rows into a table of the same columns, in one transaction.
QCoro::Task<void> floorWrite(std::vector<QVariantList> rows)
{
    auto write = DbConnection::userDatabase().transaction([rows](QSqlDatabase &db) {
        // Empties the table inside the same transaction, so rows do not pile up from run to run.
        // The delete counts towards the floor's time.
        runSql(db, QStringLiteral("DELETE FROM floor_rows"));
        // Prepared once and bound again for each row, so the statement is parsed a single time.
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO floor_rows (local_user_id, question_id, next_review_at, entry) "
                                      "VALUES (?, ?, ?, ?)"));
        for (const QVariantList &row : rows) {
            // Placeholder 0 is the user, which rowsOfExam does not select. The cells therefore
            // shift by one: cell 0, the question id, goes to placeholder 1.
            insert.bindValue(0, QStringLiteral("usr_bench"));
            for (int i = 0; i < row.size(); ++i)
                insert.bindValue(i + 1, row.at(i));
            insert.exec();
        }
    });
    co_await std::move(write);
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is no number, and max lifts that to one run, so the medians
    // always have a value to work on.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    // Declared before the connection and so destroyed after it: the directory is removed only once
    // the connection is gone.
    QTemporaryDir dir;
    DbConnection connection(dir.path());
    // Must precede the first use of DbConnection::userDatabase(), here and in the helpers above.
    DbConnection::setInstance(&connection);
    ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_bench"));

    const QDateTime now = QDateTime::currentDateTime();
    const QString stored = bench::mistakeQueueOf(5000, now);
    const std::vector<MistakeReviewAttemptRecord> records = examAnswers();
    const Cache row(MistakeReviewQueueRepository::cacheKey(), stored);
    // Has to be stored before the first repository call, since that call is what turns the list
    // into rows.
    wait(CacheDb().create(row, CacheScope::user));
    // The stored list moves into rows at the first call, before the timing.
    wait(MistakeReviewQueueRepository().dueCount());
    // Created outside the clock. The table has no index beyond its primary key, which keeps the
    // floor to bare inserts.
    wait(DbConnection::userDatabase().run([](QSqlDatabase &db) {
        runSql(db,
               QStringLiteral("CREATE TABLE floor_rows (id INTEGER PRIMARY KEY AUTOINCREMENT, local_user_id TEXT, "
                              "question_id INTEGER, next_review_at INTEGER, entry TEXT)"));
    }));
    std::vector<qint64> questionIds;
    for (const MistakeReviewAttemptRecord &record : records)
        questionIds.push_back(record.attempt.question_id);

    std::vector<double> recordMs;
    std::vector<double> floorMs;
    QElapsedTimer timer;
    // Every run records the same answers into the same database, so runs after the first start
    // from what the earlier ones left.
    for (int i = 0; i < runs; ++i) {
        timer.start();
        wait(MistakeReviewQueueRepository().recordQuestionAttempts(records));
        recordMs.push_back(timer.nsecsElapsed() / 1e6);
        // Read back between the two timed stretches, so the floor writes exactly what the
        // repository has just stored and the reading is charged to neither side.
        std::vector<QVariantList> written = wait(rowsOfExam(questionIds));
        timer.start();
        wait(floorWrite(std::move(written)));
        floorMs.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("recordQuestionAttempts, 180 answers into 5000 entries (%zu after): median %.2f ms over %d runs\n",
                wait(MistakeReviewQueueRepository().fetchAll()).size(), median(recordMs), runs);
    std::printf("floor (raw inserts of the rows of those questions, one transaction): median %.2f ms (ratio %.2f)\n",
                median(floorMs), median(recordMs) / median(floorMs));

    // The analysis of a 100-question subject.
    ExamCourse::Args args;
    std::vector<Question> questions;
    for (int i = 0; i < 100; ++i)
        questions.push_back(question(i + 1));
    args.questions = questions;
    Course course(1, QStringLiteral("MTH"));
    std::vector<Topic> topics;
    // Covers the topic ids 1 to 12 that question() hands out.
    for (int t = 1; t <= 12; ++t)
        topics.emplace_back(t, 1, QStringLiteral("Topic title %1").arg(t));
    course.topics = topics;
    ExamCourse subject(course, std::nullopt, 100, makeActivityMap(), args);
    for (int i = 0; i < 100; ++i) {
        // The activity is keyed by i + 1, the id its question was given above; 90 is the course
        // session id set in question().
        QuestionActivity activity = QuestionActivity::blank(90);
        // Every tenth question keeps its blank attempt. Of the other 90, those with i divisible by
        // 3 get B, which is wrong: 10 blank, 30 wrong, 60 right.
        if (i % 10 != 0)
            activity.attempt = i % 3 == 0 ? QStringLiteral("B") : QStringLiteral("A");
        // Times run from 10 to 149 without repeating over the 100 questions, as 37 and 140 share
        // no factor: i = 1 gives 47, i = 4 gives 18.
        activity.time_spent = 10 + (i * 37) % 140;
        subject.questionActivities->insert(i + 1, activity);
    }
    const int passes = 2000;
    const PostExamReviewAnalyzer analyzer;
    // Gathers a result from both loops and is printed at the end, so the optimiser cannot drop the
    // measured work as unused.
    std::size_t sink = 0;
    timer.start();
    for (int i = 0; i < passes; ++i)
        sink += analyzer.analyze(subject).queueCandidates().size();
    // Nanoseconds to microseconds, then divided by the passes, as a single call is too short to
    // time well on its own.
    const double analyzeUs = timer.nsecsElapsed() / 1e3 / passes;
    timer.start();
    for (int i = 0; i < passes; ++i) {
        qint64 seconds = 0;
        // Questions without an activity are skipped. Adding 1 for a right answer makes the
        // comparison with the answer part of the measured pass.
        for (const Question &q : *subject.questions)
            if (const QuestionActivity *activity = subject.questionAttemptHandler.getActivity(q))
                seconds += activity->time_spent + (activity->isCorrectFor(q.answer) ? 1 : 0);
        sink += std::size_t(seconds);
    }
    const double passUs = timer.nsecsElapsed() / 1e3 / passes;
    std::printf(
        "analyze, 100 questions: %.1f us per call; plain pass over the activities: %.1f us (ratio %.1f) [%zu]\n",
        analyzeUs, passUs, analyzeUs / passUs, sink % 10);
    // Clears the registered pointer while the connection still lives; it is a local and is
    // destroyed on return.
    DbConnection::setInstance(nullptr);
    return 0;
}
