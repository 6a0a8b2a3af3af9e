#include "progress_install.h"

#include "core/streak/record_streak.h"
#include "exam/submission/mistake_review_queue.h"
#include "mistake_review/mistake_review_queue_repository.h"
#include "streak/study_day_recorder.h"

#include <qcoro/qcorotask.h>

namespace {

// A fresh repository for each call, alive until the call ends.
QCoro::Task<void> queueAnswers(std::vector<MistakeReviewAttemptRecord> records, bool addCorrectAnswers)
{
    const MistakeReviewQueueRepository repository;
    auto task = repository.recordQuestionAttempts(std::move(records), addCorrectAnswers);
    co_await std::move(task);
}

}

void installProgress()
{
    RecordStreak::setRecorder(&recordStudyDay);
    MistakeReviewQueue::setRecorder(&queueAnswers);
}
