#include "mistake_review_queue.h"

#include "exam/exam_log.h"

#include <qcoro/qcorotask.h>

namespace {

MistakeReviewQueue::Recorder &recorder()
{
    static MistakeReviewQueue::Recorder installed;
    return installed;
}

// Logged outside the coroutine (see PendingExamStore).
void logUnqueued(std::size_t count)
{
    qCInfo(lcExam) << "Mistake review: no queue installed;" << count << "answers not queued";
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
    logUnqueued(records.size());
}

void MistakeReviewQueue::setRecorder(Recorder installed)
{
    recorder() = std::move(installed);
}

namespace {

MistakeReviewQueue::RowWriter &installedRowWriter()
{
    static MistakeReviewQueue::RowWriter installed;
    return installed;
}

}

MistakeReviewQueue::RowWriter MistakeReviewQueue::rowWriter()
{
    return installedRowWriter();
}

void MistakeReviewQueue::setRowWriter(RowWriter writer)
{
    installedRowWriter() = std::move(writer);
}
