#pragma once

#include "model/json/json_types.h"
#include "model/model.h"

#include <QString>

#include <chrono>
#include <optional>

// A learner's latest recorded answer to one question (a row of question_attempt; the row's
// local_user_id and updated_at are not part of the record).
class QuestionAttempt : public Model
{
public:
    QuestionAttempt(qint64 course_id, qint64 course_session_id, qint64 question_id, QString attempt,
                    std::chrono::seconds time_spent, qint64 is_correct);

    std::optional<qint64> id; // row id, assigned by the table
    qint64 course_id;
    qint64 course_session_id;
    qint64 question_id;
    std::optional<qint64> topic_id;
    QString attempt;                 // the letter chosen, empty when none
    std::chrono::seconds time_spent; // whole seconds, "time_spent"
    qint64 is_correct;               // 1 correct, 0 otherwise

    static QuestionAttempt fromJson(const Json &json);
    // The fields through any reader with JsonReader's calls (JSON, or a stored row).
    template <typename Reader>
    static QuestionAttempt fromFields(const Reader &r)
    {
        QuestionAttempt a(r.template required<qint64>("course_id"), r.template required<qint64>("course_session_id"),
                          r.template required<qint64>("question_id"), r.template required<QString>("attempt"),
                          r.template required<std::chrono::seconds>("time_spent"),
                          r.template required<qint64>("is_correct"));
        a.created_at = r.template optional<QString>("created_at");
        a.id = r.template optional<qint64>("id");
        a.topic_id = r.template optional<qint64>("topic_id");
        return a;
    }
    Json toJson() const;
};
