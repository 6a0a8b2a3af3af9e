#pragma once

#include "model/json/json_types.h"

#include <QDateTime>
#include <QString>

#include <QHash>

#include <optional>

// Date texts already read in one pass over a queue. Entries recorded together share their dates
// (one exam is queued under one time), and each full local-time conversion asks the C library for
// the zone rules again, so a text is converted once per pass.
using LocalDateMemo = QHash<QString, QDateTime>;

// Instants of date-times already worked out in one pass, for the same reason: a local date-time is
// turned into its instant once per distinct wall time.
class LocalInstantMemo
{
public:
    // at.toMSecsSinceEpoch().
    qint64 of(const QDateTime &at);

private:
    QHash<qint64, qint64> _known; // local wall time in ms -> instant
};

// One entry of the learner's mistake-review queue: the question, the answer that put it there and
// when it is next due. At most one entry per question id.
class MistakeReviewItem
{
public:
    qint64 question_id = 0;
    qint64 course_id = 0;
    std::optional<qint64> topic_id;
    qint64 course_session_id = 0;
    std::optional<qint64> exam_content_id;
    QString last_attempt; // the letter given, empty when an unanswered question was queued
    QString correct_answer;
    qint64 time_spent = 0;  // seconds
    QDateTime attempt_date; // local time the entry was made
    qint64 missed_count = 1;
    QDateTime next_review_date;              // local time from which the entry is due
    qint64 interval_index = 0;               // 0 to 3: 1, 3, 7 or 14 days
    std::optional<double> confidence_rating; // carried over; nothing sets it
    bool supporting_material_recommended = false;

    // Missing keys read as above (topic_id, exam_content_id and confidence_rating as none); a missing
    // or mistyped required key fails with a JsonTypeError naming it. The flag is true only for the
    // JSON literal true. Dates are ISO local date-times with up to 6 fraction digits.
    static MistakeReviewItem fromJson(const Json &json, LocalDateMemo *memo = nullptr);
    // Keys in the order above; dates as local "yyyy-MM-ddTHH:mm:ss.zzz".
    Json toJson() const;

    // The local date-time of ISO text without a zone ("2024-03-10T09:00:00", optionally with 1 to
    // 6 fraction digits); an invalid QDateTime otherwise.
    static QDateTime parseLocalIso(const QString &text);
    static QString localIsoText(const QDateTime &at);
};
