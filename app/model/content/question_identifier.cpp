/*
 * Holds a question id with its paper id, converts the pair to and from JSON and formats it as
 * text.
 */
#include "question_identifier.h"

#include "model/json/json_fields.h"

QuestionIdentifier::QuestionIdentifier(qint64 id, qint64 course_session_id)
    : id(id)
    , course_session_id(course_session_id)
{
}

QuestionIdentifier QuestionIdentifier::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("QuestionIdentifier"));
    return QuestionIdentifier(r.required<qint64>("id"), r.required<qint64>("course_session_id"));
}

Json QuestionIdentifier::toJson() const
{
    return JsonWriter().put("id", id).put("course_session_id", course_session_id).take();
}

QString QuestionIdentifier::toString() const
{
    // Chained arg calls fill the lowest marker left, so id must come before course_session_id.
    return QStringLiteral("QuestionIdentifier{id: %1, course_session_id: %2}").arg(id).arg(course_session_id);
}
