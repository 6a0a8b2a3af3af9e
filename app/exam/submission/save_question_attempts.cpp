/*
 * Collects the answered questions of an exam on construction and writes them later, either through
 * run as separate steps or through storeWithResult inside the transaction that stores the result.
 * Attempts and review records are built in pairs, so the same index means the same answer in both,
 * and the row ids given by the history are carried over by index. Both ways move the records out,
 * so one object serves for one write.
 */
#include "save_question_attempts.h"

#include "exam/exam_log.h"
#include "model/exam/exam.h"
#include "storage/database/exam_result_db.h"
#include "storage/practice/cache_db.h"
#include "storage/practice/cache_handler.h"
#include "storage/practice/question_attempt_db.h"
#include "support/clock.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>

#include <exception>

namespace {

// Logged outside the coroutine (see PendingExamStore).
void logQueueFailure(const std::exception_ptr &failure)
{
    // Stays as it is when the failure is neither an AppError nor a standard exception.
    QString reason = QStringLiteral("unknown failure");
    try {
        std::rethrow_exception(failure);
    } catch (const AppError &error) {
        reason = error.message();
    } catch (const std::exception &error) {
        reason = QString::fromUtf8(error.what());
    } catch (...) {
    }
    qCWarning(lcExam).noquote() << "Mistake review: the answers were not queued:" << reason;
}

// After a finish: what the queue had to say.
void logQueueOutcome(const QStringList &problems)
{
    for (const QString &line : problems)
        qCWarning(lcExam).noquote() << line;
}

}

SaveQuestionAttempts::SaveQuestionAttempts(const Exam &exam)
{
    for (const ExamCourse &subject : exam.exam_courses) {
        // Noted before the questions are checked, so the cached analysis of a subject without
        // loaded or answered questions is dropped too.
        _courseIds.push_back(subject.course.id);
        if (!subject.questions)
            continue;
        for (const Question &question : *subject.questions) {
            const QuestionActivity *activity = subject.questionAttemptHandler.getActivity(question);
            // Questions never opened or left empty add nothing to the history or the queue.
            if (!activity || !activity->attempt || activity->attempt->isEmpty())
                continue;
            QuestionAttempt attempt(subject.course.id, question.course_session_id, question.id, *activity->attempt,
                                    std::chrono::seconds(activity->time_spent),
                                    activity->isCorrectFor(question.answer) ? 1 : 0);
            attempt.topic_id = question.topic_id;
            _attempts.push_back(attempt);
            // Attempt and question are copied in, so a record does not depend on the exam staying
            // alive.
            _records.push_back(MistakeReviewAttemptRecord { attempt, question, exam.exam_content_id });
        }
    }
}

QCoro::Task<> SaveQuestionAttempts::run()
{
    if (!_attempts.empty()) {
        auto write = QuestionAttemptDb().updateOrCreateAll(_attempts);
        co_await std::move(write);
        // The queue records hold copies made before the rows had ids, so the ids must be filled in
        // before the records are handed over.
        for (std::size_t i = 0; i < _attempts.size() && i < _records.size(); ++i)
            _records[i].attempt.id = _attempts[i].id;
    }
    for (const qint64 courseId : _courseIds) {
        auto drop = CacheHandler::instance().deleteCoursePerformanceAnalysis(courseId);
        co_await std::move(drop);
    }
    // The queue never fails the save: its failure is logged and the analysis still dropped.
    std::exception_ptr queueFailure;
    // Unlike the steps before it, a failure here is kept and logged, and the overall analysis is
    // still dropped afterwards.
    try {
        auto queue = MistakeReviewQueue::instance().recordQuestionAttempts(std::move(_records), false);
        co_await std::move(queue);
    } catch (...) {
        queueFailure = std::current_exception();
    }
    if (queueFailure)
        logQueueFailure(queueFailure);
    auto dropAll = CacheHandler::instance().deletePerformanceAnalysis();
    co_await std::move(dropAll);
}

QCoro::Task<> SaveQuestionAttempts::storeWithResult(ExamResult &result)
{
    // Filled on the worker inside the transaction, read here once it has committed.
    struct Outcome
    {
        bool written = false;
        std::vector<std::optional<qint64>> ids;
        QStringList queueProblems;
    };
    // Shared between this coroutine and the callback, so it stays valid whichever of them ends
    // first.
    auto outcome = std::make_shared<Outcome>();
    std::shared_ptr<const QuestionAttemptDb::Batch> history = QuestionAttemptDb::prepareAll(_attempts);
    // The queue, the cache keys and the time are fetched here and captured, so the callback does
    // not consult those services on the worker. One time serves all the records.
    const MistakeReviewQueue *queue = &MistakeReviewQueue::instance();
    const QStringList analyses = CacheHandler::performanceAnalysisKeys(_courseIds);
    const QDateTime now = Clock::instance().now();
    // The records go to the worker as they are (moved, not copied): nothing here needs them again.
    auto alsoWrite = [outcome, history, queue, analyses, now,
                      records = std::move(_records)](QSqlDatabase &db, const QString &learner) mutable {
        // The history comes first because the queue records need the ids of its rows.
        outcome->ids = QuestionAttemptDb::writeAll(db, *history);
        for (std::size_t i = 0; i < outcome->ids.size() && i < records.size(); ++i)
            records[i].attempt.id = outcome->ids[i];
        if (!records.empty())
            outcome->queueProblems = queue->writeRows(db, learner, records, false, now);
        CacheDb::deleteKeys(db, learner, analyses);
        // Set last, so it is true only if each write above went through; an exception leaves the
        // callback before it.
        outcome->written = true;
    };
    auto store = ExamResultDb().createExamResultAndChildren(result, std::move(alsoWrite));
    co_await std::move(store);
    // The callback did not run, as for a result that was already stored, so there are no ids or
    // queue problems to take over.
    if (!outcome->written)
        co_return;
    // An answer without a returned id keeps the one it had.
    for (std::size_t i = 0; i < outcome->ids.size() && i < _attempts.size(); ++i)
        if (outcome->ids[i])
            _attempts[i].id = outcome->ids[i];
    logQueueOutcome(outcome->queueProblems);
}
