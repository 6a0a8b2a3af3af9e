#pragma once

#include "mistake_review_item.h"

#include <array>
#include <optional>

// The rule that turns a new answer to a question and the question's previous queue entry into its
// next entry. Stateless.
class MistakeReviewScheduler
{
public:
    // Days until an entry of each interval index falls due.
    static constexpr std::array<int, 4> intervals { 1, 3, 7, 14 };

    // The time answers are recorded at, with the date each interval falls due after it, worked out
    // once for every answer recorded together (each step of a local time asks the C library for the
    // zone rules again).
    struct Moment
    {
        QDateTime now;
        std::array<QDateTime, intervals.size()> due;
    };
    static Moment at(const QDateTime &now);

    // Counted correct moves the entry one interval up, otherwise one down (a new entry starts at
    // index 0) and counts one more miss; it is due the interval's days of 24 hours after now.
    // Supporting material is recommended for a miss of a question already queued.
    MistakeReviewItem record(const QString &correctAnswer, qint64 courseId, qint64 courseSessionId,
                             std::optional<qint64> examContentId, const MistakeReviewItem *previous,
                             bool countedCorrect, const QString &attempt, qint64 questionId, qint64 timeSpent,
                             std::optional<qint64> topicId, const Moment &moment) const;
};
