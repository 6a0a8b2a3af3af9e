/*
 * Moves a theory exam's outcome between its three forms: the exam itself, a database row and JSON.
 * fromExam takes the exam's data and its activity map, and leaves the score fields and
 * is_evaluated at their defaults. fromSqliteDb rebuilds the same record from a row, with an
 * activity map of its own. toJson names the activities questionActivities while the row reader
 * looks for question_activities, so its output is not a row for fromSqliteDb.
 */
#include "theory_exam_result.h"

#include "theory_exam.h"
#include "model/json/json_fields.h"
#include "model/model_log.h"

// Counts on each call instead of keeping a number, so answers written into the shared map later
// are included. The map pointer must not be null; an empty map gives 0.
qint64 TheoryExamResult::attempted_questions() const
{
    qint64 count = 0;
    for (const auto &entry : *questionActivities)
        if (entry.second.hasWrittenAnswer())
            ++count;
    return count;
}

TheoryExamResult TheoryExamResult::fromExam(const TheoryExam &exam)
{
    TheoryExamResult r;
    r.event_id = exam.event_id;
    r.username = exam.username;
    r.reference = exam.reference;
    r.exam_content_id = exam.exam_content_id;
    r.duration = exam.duration;
    r.num_of_questions = exam.num_of_questions;
    r.course_id = exam.course.id;
    r.course_code = exam.course.course_code;
    // An exam without a session leaves course_session_id empty, not 0.
    if (exam.course_session)
        r.course_session_id = exam.course_session->id;
    r.questionActivities = exam.questionActivities;
    // The map stays shared with the exam, but this sum is taken once: seconds added to an activity
    // afterwards do not reach time_spent. Questions with 30, 45 and 0 seconds give 75.
    for (const auto &entry : *r.questionActivities)
        r.time_spent += entry.second.time_spent;
    return r;
}

TheoryExamResult TheoryExamResult::fromSqliteDb(const Json &row)
{
    const JsonReader r(row, QStringLiteral("theory_exam_result"));
    TheoryExamResult t;
    t.id = r.optional<qint64>("id");
    t.event_id = r.optional<qint64>("event_id");
    t.course_session_id = r.optional<qint64>("course_session_id");
    t.reference = r.required<QString>("reference");
    t.username = r.required<QString>("username");
    t.course_code = r.required<QString>("course_code");
    t.duration = r.required<qint64>("duration");
    t.exam_content_id = r.required<qint64>("exam_content_id");
    t.course_id = r.required<qint64>("course_id");
    t.time_spent = r.required<qint64>("time_spent");
    t.num_of_questions = r.value<qint64>("num_of_questions", 0);
    t.score = r.required<double>("score");
    t.score_percent = r.required<double>("score_percent");
    t.is_evaluated = r.required<bool>("is_evaluated");
    t.updated_at = r.optional<QString>("created_at");
    // A row without answer text (NULL or blank) reads as no answers, as objective results do, so
    // one such row does not take the whole list down with it.
    const std::optional<QString> activities = r.optional<QString>("question_activities");
    // Text of spaces alone is trimmed to nothing and takes this branch too, so jsonToMap is only
    // given text with some content.
    if (!activities || activities->trimmed().isEmpty()) {
        qCWarning(lcModel) << "theory_exam_result row" << t.reference
                           << "without question_activities text; read as no answers";
        t.questionActivities = makeActivityMap({});
    } else {
        t.questionActivities = makeActivityMap(QuestionActivity::jsonToMap(*activities));
    }
    return t;
}

Json TheoryExamResult::toJson() const
{
    return JsonWriter()
        .put("id", id)
        .put("event_id", event_id)
        .put("username", username)
        .put("reference", reference)
        .put("exam_content_id", exam_content_id)
        .put("course_id", course_id)
        .put("course_code", course_code)
        .put("course_session_id", course_session_id)
        .put("duration", duration)
        .put("time_spent", time_spent)
        .put("score", score)
        .put("score_percent", score_percent)
        .put("num_of_questions", num_of_questions)
        .put("is_evaluated", is_evaluated)
        .put("questionActivities", questionActivities)
        .put("updated_at", updated_at)
        .take();
}
