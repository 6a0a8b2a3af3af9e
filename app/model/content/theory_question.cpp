/*
 * Reads and writes a theory question as JSON, including the learner's answer, mark and comment,
 * and gives a short text form. Five values are required to build the object; the others are
 * assigned afterwards and stay unset when absent, so an unanswered question can be told from one
 * with an empty answer or a mark of 0.
 */
#include "theory_question.h"

#include "model/json/json_fields.h"

TheoryQuestion::TheoryQuestion(qint64 id, qint64 course_session_id, qint64 question_no, QString question,
                               QString answer)
    : id(id)
    , course_session_id(course_session_id)
    , question_no(question_no)
    , question(std::move(question))
    , answer(std::move(answer))
{
}

TheoryQuestion TheoryQuestion::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("TheoryQuestion"));
    TheoryQuestion q(r.required<qint64>("id"), r.required<qint64>("course_session_id"),
                     r.required<qint64>("question_no"), r.required<QString>("question"), r.required<QString>("answer"));
    q.created_at = r.optional<QString>("created_at");
    q.topic_id = r.optional<qint64>("topic_id");
    q.sub_question_no = r.optional<QString>("sub_question_no");
    q.answer_meta = r.optional<QString>("answer_meta");
    q.providedAnswer = r.optional<QString>("providedAnswer");
    q.score_percent = r.optional<qint64>("score_percent");
    q.comment = r.optional<QString>("comment");
    // The duration type carries the unit: 1500000 in the JSON is 1.5 seconds here.
    q.time_taken = r.optional<std::chrono::microseconds>("time_taken");
    q.video_link = r.optional<QString>("video_link");
    return q;
}

Json TheoryQuestion::toJson() const
{
    return JsonWriter()
        .put("created_at", created_at)
        .put("id", id)
        .put("topic_id", topic_id)
        .put("course_session_id", course_session_id)
        .put("question_no", question_no)
        .put("sub_question_no", sub_question_no)
        .put("question", question)
        .put("answer", answer)
        .put("answer_meta", answer_meta)
        .put("providedAnswer", providedAnswer)
        .put("score_percent", score_percent)
        .put("comment", comment)
        .put("time_taken", time_taken)
        .put("video_link", video_link)
        .take();
}

QString TheoryQuestion::toString() const
{
    // The three-string form of arg replaces the markers in one pass, so the numbers are turned
    // into strings first. An absent topic_id is written as the word null, which keeps it distinct
    // from an id of 0.
    return QStringLiteral("TheoryQuestion{id: %1, topic_id: %2, course_session_id: %3}")
        .arg(QString::number(id), topic_id ? QString::number(*topic_id) : QStringLiteral("null"),
             QString::number(course_session_id));
}
