#pragma once

#include "mistake_review_queue.h"

#include "model/practice/question_attempt.h"

#include <qcoro/qcorofwd.h>

#include <vector>

class Exam;
class ExamResult;

// Records the answered questions of a finished exam in the practice history (one row per
// question and learner, updated or created, all in one transaction), hands them to the
// mistake-review queue and drops the cached performance analyses of the subjects and the
// overall one. The answers are taken when it is made, so the exam need not outlive its tasks.
class SaveQuestionAttempts
{
public:
    explicit SaveQuestionAttempts(const Exam &exam);

    // Fails at the first failing step; later steps are skipped.
    QCoro::Task<void> run();
    // What finishing the exam stores, all in one transaction (all or nothing): its result with the
    // subject results (see ExamResultDb::createExamResultAndChildren; result gets the stored id
    // and times), the practice history, the mistake-review queue (its row writer) and the drop of
    // the cached analyses. A result already stored was stored with all of it: nothing is written
    // again. The caller keeps result alive until the task ends. Called once per object.
    QCoro::Task<void> storeWithResult(ExamResult &result);

    const std::vector<QuestionAttempt> &attempts() const { return _attempts; }

private:
    std::vector<QuestionAttempt> _attempts;
    std::vector<MistakeReviewAttemptRecord> _records;
    std::vector<qint64> _courseIds;
};
