/*
 * Passes queue writes on to MistakeReviewQueueRepository: as an awaited task of its own, or
 * directly on a database connection the caller provides.
 */
#include "mistake_review_queue.h"

#include "exam/mistake_review/mistake_review_queue_repository.h"

#include <qcoro/qcorotask.h>

MistakeReviewQueue::~MistakeReviewQueue() = default;

// The shared default, built on the first call and reused afterwards.
MistakeReviewQueue &MistakeReviewQueue::processDefault()
{
    static MistakeReviewQueue queue;
    return queue;
}

QCoro::Task<> MistakeReviewQueue::recordQuestionAttempts(std::vector<MistakeReviewAttemptRecord> records,
                                                         bool addCorrectAnswers)
{
    // Kept in the coroutine's frame, so the repository outlives the task it started.
    const MistakeReviewQueueRepository repository;
    auto task = repository.recordQuestionAttempts(std::move(records), addCorrectAnswers);
    co_await std::move(task);
}

// Runs synchronously and returns its problem lines instead of logging them, which leaves the
// logging to the caller.
QStringList MistakeReviewQueue::writeRows(QSqlDatabase &db, const QString &learner,
                                          const std::vector<MistakeReviewAttemptRecord> &records,
                                          bool addCorrectAnswers, const QDateTime &now) const
{
    return MistakeReviewQueueRepository().writeRows(db, learner, records, addCorrectAnswers, now);
}
