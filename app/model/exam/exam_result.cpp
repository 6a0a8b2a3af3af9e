/*
 * Builds exam results from separate values, a database row or JSON, and writes them back as JSON.
 * Both ways of reading collect the optional values in Args and end in the one constructor. They
 * differ in strictness and extent: a row must carry score and score_percent and yields no subject
 * results, while JSON may leave the totals out but must bring the list of subjects.
 */
#include "exam_result.h"

#include "model/json/json_fields.h"

// The subject list starts empty here; whoever builds the result fills examCourseResults
// afterwards, as fromJson does. Text arguments are taken by value and moved into place.
ExamResult::ExamResult(qint64 duration_, std::optional<qint64> event_id_, qint64 exam_content_id_,
                       std::optional<QString> exam_no_, QString exam_type_, QString mode_, qint64 num_of_courses_,
                       QString reference_, bool show_result_, QString username_, Args args)
    : id(args.id)
    , duration(duration_)
    , username(std::move(username_))
    , event_id(event_id_)
    , reference(std::move(reference_))
    , exam_no(std::move(exam_no_))
    , mode(std::move(mode_))
    , exam_content_id(exam_content_id_)
    , exam_type(std::move(exam_type_))
    , num_of_courses(num_of_courses_)
    , is_uploaded(args.is_uploaded)
    , uploaded_at(std::move(args.uploaded_at))
    , show_result(show_result_)
    , created_at(std::move(args.created_at))
    , score(args.score)
    , num_of_questions(args.num_of_questions)
    , score_percent(args.score_percent)
{
}

ExamResult ExamResult::fromSqliteDb(const Json &row)
{
    return fromFields(JsonReader(row, QStringLiteral("exam_result")));
}

ExamResult ExamResult::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("ExamResult"));
    Args args;
    args.id = r.optional<qint64>("id");
    // The totals fall back to 0 when absent and are not worked out from the subject results read
    // below, so a total of 0 can stand beside subjects with a score.
    args.score = r.value<qint64>("score", 0);
    args.num_of_questions = r.value<qint64>("num_of_questions", 0);
    args.score_percent = r.value<double>("score_percent", 0.0);
    args.is_uploaded = r.value<qint64>("is_uploaded", 0);
    args.uploaded_at = r.optional<QString>("uploaded_at");
    args.created_at = r.optional<QString>("created_at");
    // The args are moved in the same call that reads the other fields; this holds in whatever
    // order the arguments are evaluated, since none of the reads touches args.
    ExamResult result(r.required<qint64>("duration"), r.optional<qint64>("event_id"),
                      r.required<qint64>("exam_content_id"), r.optional<QString>("exam_no"),
                      r.required<QString>("exam_type"), r.required<QString>("mode"),
                      r.required<qint64>("num_of_courses"), r.required<QString>("reference"),
                      r.value<bool>("show_result", true), r.required<QString>("username"), std::move(args));
    result.examCourseResults = r.required<std::vector<ExamCourseResult>>("examCourseResults");
    return result;
}

Json ExamResult::toJson() const
{
    return JsonWriter()
        .put("id", id)
        .put("duration", duration)
        .put("username", username)
        .put("event_id", event_id)
        .put("reference", reference)
        .put("exam_no", exam_no)
        .put("mode", mode)
        .put("exam_content_id", exam_content_id)
        .put("exam_type", exam_type)
        .put("num_of_courses", num_of_courses)
        .put("is_uploaded", is_uploaded)
        .put("uploaded_at", uploaded_at)
        .put("show_result", show_result)
        .put("created_at", created_at)
        .put("score", score)
        .put("num_of_questions", num_of_questions)
        .put("score_percent", score_percent)
        .put("examCourseResults", examCourseResults)
        .take();
}
