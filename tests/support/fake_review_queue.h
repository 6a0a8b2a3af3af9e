#pragma once

// The mistake-review queue of a test, installed while it lives (header only).

#include "exam/submission/mistake_review_queue.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include <chrono>
#include <vector>

// Records what is sent to the queue; a write waits while hold is set and fails with failure when
// fail is set.
class FakeReviewQueue final : public MistakeReviewQueue
{
public:
    std::vector<MistakeReviewAttemptRecord> records;
    bool addCorrectAnswers = false;
    int calls = 0;
    bool hold = false;
    bool fail = false;
    QString failure = QStringLiteral("database is locked");

    FakeReviewQueue() { setInstance(this); }
    ~FakeReviewQueue() override { setInstance(nullptr); }
    FakeReviewQueue(const FakeReviewQueue &) = delete;
    FakeReviewQueue &operator=(const FakeReviewQueue &) = delete;

    QCoro::Task<void> recordQuestionAttempts(std::vector<MistakeReviewAttemptRecord> sent, bool addCorrect) override
    {
        ++calls;
        records = std::move(sent);
        addCorrectAnswers = addCorrect;
        while (hold)
            co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        if (fail)
            throw StateError(failure);
    }
};
