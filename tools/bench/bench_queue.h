#pragma once

// A stored mistake-review queue as it grows in use, for the benchmarks that read or write it:
// one exam of 180 answers a day, each batch queued under one time, spread over four subjects
// and twelve topics.

#include "exam/mistake_review/mistake_review_queue_repository.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace bench {

// The queue's stored text: entries question ids from 10000 up, the newest batch at now.
inline QString mistakeQueueOf(int entries, const QDateTime &now, const std::vector<qint64> &courseIds = { 1, 2, 3, 4 },
                              qint64 examContentId = 7)
{
    std::vector<MistakeReviewItem> queue;
    for (int i = 0; i < entries; ++i) {
        MistakeReviewItem item;
        item.question_id = 10000 + i;
        item.course_id = courseIds[std::size_t(i) % courseIds.size()];
        item.topic_id = 1 + i % 12;
        item.course_session_id = 90;
        item.exam_content_id = examContentId;
        item.last_attempt = QStringLiteral("B");
        item.correct_answer = QStringLiteral("A");
        item.time_spent = 30;
        item.attempt_date = now.addDays(-(i / 180)).addSecs(-(i / 180) * 37);
        item.interval_index = i % 4;
        static constexpr int days[] = { 1, 3, 7, 14 };
        item.next_review_date = item.attempt_date.addDays(days[item.interval_index]);
        queue.push_back(item);
    }
    return MistakeReviewQueueRepository::encode(queue);
}

}
