/*
 * Builds answer records and converts them to and from JSON; reading is left to the fromFields
 * template in the header.
 */
#include "question_attempt.h"

#include "model/json/json_fields.h"

QuestionAttempt::QuestionAttempt(qint64 course_id, qint64 course_session_id, qint64 question_id, QString attempt,
                                 std::chrono::seconds time_spent, qint64 is_correct)
    : course_id(course_id)
    , course_session_id(course_session_id)
    , question_id(question_id)
    , attempt(std::move(attempt))
    , time_spent(time_spent)
    , is_correct(is_correct)
{
}

QuestionAttempt QuestionAttempt::fromJson(const Json &json)
{
    // JSON and stored rows share the field list in fromFields, so a new field has to be added
    // there as well as in toJson below.
    return fromFields(JsonReader(json, QStringLiteral("QuestionAttempt")));
}

Json QuestionAttempt::toJson() const
{
    return JsonWriter()
        .put("created_at", created_at)
        .put("id", id)
        .put("course_id", course_id)
        .put("course_session_id", course_session_id)
        .put("question_id", question_id)
        .put("topic_id", topic_id)
        .put("attempt", attempt)
        .put("time_spent", time_spent)
        .put("is_correct", is_correct)
        .take();
}
