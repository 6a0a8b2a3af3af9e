/*
 * Holds the rules for judging one question's answer and the JSON forms of a single activity and of
 * a whole map. Both answer checks ignore surrounding spaces and treat a missing answer as no
 * answer.
 */
#include "question_activity.h"

#include "model/json/json_fields.h"

QuestionActivity QuestionActivity::blank(qint64 courseSessionId)
{
    QuestionActivity activity;
    activity.course_session_id = courseSessionId;
    return activity;
}

bool QuestionActivity::isCorrectFor(const QString &answerKey) const
{
    if (!attempt)
        return false;
    // The stored answer keeps its spaces; only the compared copy is trimmed, so " b " matches the
    // key "B".
    const QString given = attempt->trimmed();
    // The emptiness test matters when the key itself is blank: without it an answer of spaces
    // would equal that key and be marked correct.
    return !given.isEmpty() && given.compare(answerKey.trimmed(), Qt::CaseInsensitive) == 0;
}

bool QuestionActivity::hasWrittenAnswer() const
{
    return attempt && !attempt->trimmed().isEmpty();
}

QuestionActivity QuestionActivity::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("QuestionActivity"));
    QuestionActivity a;
    // Only the paper and the time must be present; the other fields fall back to the values of a
    // blank activity.
    a.course_session_id = r.required<qint64>("course_session_id");
    a.time_spent = r.required<qint64>("time_spent");
    a.attempt = r.optional<QString>("attempt");
    a.visited = r.value<bool>("visited", false);
    a.show_explanation = r.value<bool>("show_explanation", false);
    a.comment = r.optional<QString>("comment");
    a.score = r.value<double>("score", 0.0);
    return a;
}

Json QuestionActivity::toJson() const
{
    return JsonWriter()
        .put("course_session_id", course_session_id)
        .put("time_spent", time_spent)
        .put("attempt", attempt)
        .put("visited", visited)
        .put("show_explanation", show_explanation)
        .put("comment", comment)
        .put("score", score)
        .take();
}

Json QuestionActivity::mapToJson(const ActivityMap &map)
{
    return jsonfields::writeValue(map);
}

ActivityMap QuestionActivity::jsonToMap(const QString &text)
{
    const Json value = parseJson(text);
    // Handled before the map is read, since a null is not an object.
    if (value.is_null())
        return {};
    return jsonfields::readValue<ActivityMap>(value, QStringLiteral("question_activities"));
}
