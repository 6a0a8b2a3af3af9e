#pragma once

#include "model/json/json_types.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

// What happened to one question of an exam: the answer, the seconds spent, the visit, the opened
// explanation and, for a written answer, the marker's comment and mark.
struct QuestionActivity
{
    qint64 course_session_id = 0;
    qint64 time_spent = 0;          // seconds, accumulated
    std::optional<QString> attempt; // option letter or written answer; none while unanswered
    bool visited = false;
    bool show_explanation = false;
    std::optional<QString> comment; // the marker's comment on a written answer
    double score = 0;               // the mark of a written answer, percent

    // A blank activity of a question of the given paper.
    static QuestionActivity blank(qint64 courseSessionId);

    void updateTimeSpent(qint64 seconds) { time_spent += seconds; }

    // The answer given is the key, whatever its surrounding spaces and letter case ("b" answers
    // "B"). No answer, or an empty one, is never correct. Marking and the marked views use this.
    bool isCorrectFor(const QString &answerKey) const;
    // An answer with something besides spaces: what counts as answered wherever written answers
    // are counted.
    bool hasWrittenAnswer() const;

    static QuestionActivity fromJson(const Json &json);
    Json toJson() const;

    // The JSON object of a map: ids as decimal text, activities as their JSON objects.
    static Json mapToJson(const IdMap<QuestionActivity> &map);
    // The inverse, from JSON text: "null" gives an empty map; text that is not JSON fails with a
    // JsonFormatError, a value that is neither an object nor null with a JsonTypeError. The key
    // order of the text is kept.
    static IdMap<QuestionActivity> jsonToMap(const QString &text);
};

// Question id -> activity, in insertion order. One such map is shared (never copied) by a subject,
// its attempt handler, the lean copy saved for resumption and the subject result; a theory exam
// and its result share one the same way. Question order on resumption follows this map.
using ActivityMap = IdMap<QuestionActivity>;
using SharedActivityMap = std::shared_ptr<ActivityMap>;

inline SharedActivityMap makeActivityMap(ActivityMap map = {})
{
    return std::make_shared<ActivityMap>(std::move(map));
}
