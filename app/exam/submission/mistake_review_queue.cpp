#include "mistake_review_queue.h"

#include "exam/exam_log.h"

#include <qcoro/qcorotask.h>

namespace {

MistakeReviewQueue::Recorder &recorder()
{
    static MistakeReviewQueue::Recorder installed;
    return installed;
}

}

QCoro::Task<> MistakeReviewQueue::recordQuestionAttempts(std::vector<MistakeReviewAttemptRecord> records,
                                                        bool addCorrectAnswers)
{
    if (const Recorder current = recorder()) {
        auto task = current(std::move(records), addCorrectAnswers);
        co_await std::move(task);
        co_return;
    }
    qCInfo(lcExam) << "Mistake review: no queue installed;" << records.size() << "answers not queued";
}

void MistakeReviewQueue::setRecorder(Recorder installed)
{
    recorder() = std::move(installed);
}
