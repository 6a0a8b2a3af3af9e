// Progress records:
// 1. MistakeReviewQueueRepository::recordQuestionAttempts of a 180-answer exam into a queue of
//    5 000 entries, against the floor of reading that row, decoding and re-encoding its JSON and
//    upserting it (CacheDb fetchByKey, parseJson, jsonText, create), in the same run.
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
#include "progress/mistake_review/mistake_review_queue_repository.h"
#include "progress/smart_review/post_exam_review_analyzer.h"
#include "storage/database/db_connection.h"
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

using bench::wait;
using bench::median;

Question question(qint64 id)
{
    return Question::fromJson(Json { { "id", id }, { "course_session_id", 90 }, { "question", "Q" },
                                     { "question_no", id }, { "option_a", "a" }, { "option_b", "b" },
                                     { "option_c", "c" }, { "option_d", "d" }, { "answer", "A" },
                                     { "topic_id", 1 + id % 12 } });
}

// 180 answers: two in three wrong, a third of them to questions already queued.
std::vector<MistakeReviewAttemptRecord> examAnswers()
{
    std::vector<MistakeReviewAttemptRecord> records;
    for (int i = 0; i < 180; ++i) {
        const qint64 id = i % 3 == 0 ? 10000 + i * 7 : 500 + i;
        const bool correct = i % 3 == 2;
        QuestionAttempt attempt(1 + i / 45, 90, id, correct ? QStringLiteral("A") : QStringLiteral("C"),
                                std::chrono::seconds(20 + i % 50), correct ? 1 : 0);
        attempt.topic_id = 1 + id % 12;
        records.push_back(MistakeReviewAttemptRecord { attempt, question(id), 7 });
    }
    return records;
}

QCoro::Task<void> floorWrite()
{
    auto read = CacheDb().fetchByKey(MistakeReviewQueueRepository::cacheKey(), CacheScope::user);
    const std::optional<Cache> row = co_await std::move(read);
    const QString text = QString::fromUtf8(jsonText(parseJson(row->value)));
    auto write = CacheDb().create(Cache(MistakeReviewQueueRepository::cacheKey(), text), CacheScope::user);
    co_await std::move(write);
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    QTemporaryDir dir;
    DbConnection connection(dir.path());
    DbConnection::setInstance(&connection);
    ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_bench"));

    const QDateTime now = QDateTime::currentDateTime();
    const QString stored = bench::mistakeQueueOf(5000, now);
    const std::vector<MistakeReviewAttemptRecord> records = examAnswers();
    const Cache row(MistakeReviewQueueRepository::cacheKey(), stored);
    wait(CacheDb().create(row, CacheScope::user));

    std::vector<double> recordMs;
    std::vector<double> floorMs;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        wait(CacheDb().create(row, CacheScope::user));
        timer.start();
        wait(MistakeReviewQueueRepository().recordQuestionAttempts(records));
        recordMs.push_back(timer.nsecsElapsed() / 1e6);
        wait(CacheDb().create(row, CacheScope::user));
        timer.start();
        wait(floorWrite());
        floorMs.push_back(timer.nsecsElapsed() / 1e6);
    }
    wait(CacheDb().create(row, CacheScope::user));
    wait(MistakeReviewQueueRepository().recordQuestionAttempts(records));
    std::printf("recordQuestionAttempts, 180 answers into 5000 entries (%zu after): median %.2f ms over %d runs\n",
                wait(MistakeReviewQueueRepository().fetchAll()).size(), median(recordMs), runs);
    std::printf("floor (fetch row, parse, re-encode, upsert the same row):        median %.2f ms (ratio %.2f)\n",
                median(floorMs), median(recordMs) / median(floorMs));

    // The analysis of a 100-question subject.
    ExamCourse::Args args;
    std::vector<Question> questions;
    for (int i = 0; i < 100; ++i)
        questions.push_back(question(i + 1));
    args.questions = questions;
    Course course(1, QStringLiteral("MTH"));
    std::vector<Topic> topics;
    for (int t = 1; t <= 12; ++t)
        topics.emplace_back(t, 1, QStringLiteral("Topic title %1").arg(t));
    course.topics = topics;
    ExamCourse subject(course, std::nullopt, 100, makeActivityMap(), args);
    for (int i = 0; i < 100; ++i) {
        QuestionActivity activity = QuestionActivity::blank(90);
        if (i % 10 != 0)
            activity.attempt = i % 3 == 0 ? QStringLiteral("B") : QStringLiteral("A");
        activity.time_spent = 10 + (i * 37) % 140;
        subject.questionActivities->insert(i + 1, activity);
    }
    const int passes = 2000;
    const PostExamReviewAnalyzer analyzer;
    std::size_t sink = 0;
    timer.start();
    for (int i = 0; i < passes; ++i)
        sink += analyzer.analyze(subject).queueCandidates().size();
    const double analyzeUs = timer.nsecsElapsed() / 1e3 / passes;
    timer.start();
    for (int i = 0; i < passes; ++i) {
        qint64 seconds = 0;
        for (const Question &q : *subject.questions)
            if (const QuestionActivity *activity = subject.questionAttemptHandler.getActivity(q))
                seconds += activity->time_spent + (activity->isCorrectFor(q.answer) ? 1 : 0);
        sink += std::size_t(seconds);
    }
    const double passUs = timer.nsecsElapsed() / 1e3 / passes;
    std::printf("analyze, 100 questions: %.1f us per call; plain pass over the activities: %.1f us (ratio %.1f) [%zu]\n",
                analyzeUs, passUs, analyzeUs / passUs, sink % 10);
    DbConnection::setInstance(nullptr);
    return 0;
}
