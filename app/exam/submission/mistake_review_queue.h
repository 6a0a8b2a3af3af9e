#pragma once

#include "model/content/question.h"
#include "model/practice/question_attempt.h"

#include <qcoro/qcorofwd.h>

#include <functional>
#include <vector>

// One answered question handed to the learner's mistake-review queue.
struct MistakeReviewAttemptRecord
{
    QuestionAttempt attempt;
    Question question;
    qint64 examContentId = 0;
};

// The learner's mistake-review queue as the exam engine sees it: wrong answers enter or refresh
// the queue, correct ones only refresh questions already queued (or enter too, with
// addCorrectAnswers). The progress subsystem installs the real queue at start-up; until then the
// records are only logged.
class MistakeReviewQueue
{
public:
    using Recorder = std::function<QCoro::Task<void>(std::vector<MistakeReviewAttemptRecord> records,
                                                     bool addCorrectAnswers)>;

    static QCoro::Task<void> recordQuestionAttempts(std::vector<MistakeReviewAttemptRecord> records,
                                                    bool addCorrectAnswers = false);
    // The recorder in force (an empty one returns to logging).
    static void setRecorder(Recorder recorder);
};
