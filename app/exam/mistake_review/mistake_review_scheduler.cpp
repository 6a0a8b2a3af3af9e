/*
 * Computes a question's next queue entry from its previous entry and the new answer. at() prepares
 * one due date per interval, and record() picks among them by the new interval index.
 */
#include "mistake_review_scheduler.h"

#include <algorithm>

MistakeReviewScheduler::Moment MistakeReviewScheduler::at(const QDateTime &now)
{
    Moment moment { now, {} };
    for (std::size_t i = 0; i < intervals.size(); ++i)
        moment.due[i] = now.addSecs(qint64(intervals[i]) * 24 * 3600);
    return moment;
}

MistakeReviewItem MistakeReviewScheduler::record(const QString &correctAnswer, qint64 courseId, qint64 courseSessionId,
                                                 std::optional<qint64> examContentId, const MistakeReviewItem *previous,
                                                 bool countedCorrect, const QString &attempt, qint64 questionId,
                                                 qint64 timeSpent, std::optional<qint64> topicId,
                                                 const Moment &moment) const
{
    const qint64 last = previous ? previous->interval_index : 0;
    // The clamp keeps the index valid for moment.due: a right answer at 3 stays at 3, a miss at 0
    // stays at 0. Without a previous entry a right answer gives 1, due in 3 days.
    const qint64 index = std::clamp<qint64>(countedCorrect ? last + 1 : last - 1, 0, qint64(intervals.size()) - 1);
    const qint64 missedBefore = previous ? previous->missed_count : 0;

    MistakeReviewItem item;
    item.question_id = questionId;
    item.course_id = courseId;
    item.topic_id = topicId;
    item.course_session_id = courseSessionId;
    item.exam_content_id = examContentId;
    item.last_attempt = attempt;
    item.correct_answer = correctAnswer;
    item.time_spent = timeSpent;
    item.attempt_date = moment.now;
    // A right answer keeps the earlier misses; it does not reset them.
    item.missed_count = countedCorrect ? missedBefore : missedBefore + 1;
    item.interval_index = index;
    item.next_review_date = moment.due[std::size_t(index)];
    // Carried over, since a new answer brings no rating of its own.
    item.confidence_rating = previous ? previous->confidence_rating : std::nullopt;
    item.supporting_material_recommended = !countedCorrect && previous;
    return item;
}
