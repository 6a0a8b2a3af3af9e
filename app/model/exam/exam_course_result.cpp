/*
 * Marks one exam subject into a result and moves such results to and from JSON and database rows.
 * Marking walks the subject's questions once, looks up the activity of each by question id and
 * tallies score, visits, time and topics on the way; title, references and totals follow after the
 * loop. A database row has its two map columns decoded first and then takes the same path as plain
 * JSON. A marked result keeps the subject's own activity map, while one read back gets a new map.
 */
#include "exam_course_result.h"

#include <cmath>

#include "exam_course.h"
#include "exam_result.h"
#include "model/json/json_fields.h"
#include "model/model_log.h"
#include "model/record_helpers.h"

namespace {

// A stored map column: its JSON text decoded in place. NULL or empty text stands for an empty map.
void decodeMapColumn(Json &row, const char *column)
{
    // A missing column, a null and text of nothing but spaces all count as blank; a value that is
    // already decoded passes through unchanged.
    auto it = row.find(column);
    const bool blank = it == row.end() || it->is_null()
        || (it->is_string() && QString::fromStdString(it->get<std::string>()).trimmed().isEmpty());
    if (blank) {
        qCWarning(lcModel) << "exam_course_result row without" << column << "text; read as an empty map";
        // Assigning by key also adds a column the row lacks, which fromJson needs because it reads
        // both maps as required.
        row[column] = Json::object();
    } else if (it->is_string()) {
        *it = parseJson(QString::fromStdString(it->get<std::string>()));
    }
}

}

double ExamCourseResult::scorePercent() const
{
    // Without questions the divisor becomes 1, so a score of 0 gives 0 percent rather than a
    // division by zero.
    const qint64 divisor = num_of_questions == 0 ? 1 : num_of_questions;
    // Multiplied before dividing: score * 100 / n is the nearest double to the exact percentage,
    // so an exact half (23 of 160 is 14.375) rounds up as it should; score / n * 100 may land
    // just below it (14.374999...).
    return roundToDecimal(static_cast<double>(score) * 100.0 / static_cast<double>(divisor));
}

qint64 ExamCourseResult::wholePercent() const
{
    // Rounding happens twice, first to 0.05 and then to a whole: 178 of 625 is 28.48, becomes 28.5
    // and ends as 29, where a single rounding would give 28.
    return std::llround(scorePercent());
}

ExamCourseResult ExamCourseResult::fromExamCourse(const ExamResult &examResult, const ExamCourse &subject)
{
    if (!subject.questions)
        throw StateError(QStringLiteral("The subject has no questions to mark."));

    const SharedActivityMap &activities = subject.questionAttemptHandler.questionActivities;
    ExamCourseResult result;
    qint64 correct = 0;
    qint64 unanswered = 0;
    for (const Question &question : *subject.questions) {
        const QuestionActivity *activity = activities->find(question.id);
        if (activity) {
            result.time_spent += activity->time_spent;
            if (activity->visited)
                ++result.visited;
        }
        // Only a missing activity or a missing answer is unanswered; an empty answer counts as
        // attempted, although isCorrectFor rejects it.
        if (!activity || !activity->attempt)
            ++unanswered;
        const bool isCorrect = activity && activity->isCorrectFor(question.answer);
        if (isCorrect)
            ++correct;
        if (question.topic_id) {
            // The lookup creates the topic's entry even when the question has no activity, so a
            // topic can appear with zero tallies; such a question enters neither its correct nor
            // its wrong list.
            TopicResult &topic = result.topic_results[*question.topic_id];
            if (activity)
                topic.recordAttempt(question, *activity, isCorrect);
        }
    }

    const qint64 loaded = static_cast<qint64>(subject.questions->size());
    result.title = subject.course.course_code + QLatin1Char(' ');
    if (subject.course_session)
        result.title += QStringLiteral(" - ") + subject.course_session->session;
    result.course_id = subject.course.id;
    if (subject.course_session)
        result.course_session_id = subject.course_session->id;
    result.score = correct;
    // With 40 questions asked for but 35 loaded the subject is marked out of 35; 5 unanswered ones
    // then leave 30 attempted.
    result.num_of_questions = std::min(subject.num_of_questions, loaded);
    result.attempted = result.num_of_questions - unanswered;
    result.exam_reference = examResult.reference;
    result.reference = generateReference() + QString::number(subject.course.id)
        + (subject.course_session ? QString::number(subject.course_session->id) : QStringLiteral("null"));
    result.question_activities = activities;
    return result;
}

ExamCourseResult ExamCourseResult::fromSqliteDb(const Json &row)
{
    Json copy = row;
    // Checked before decoding, because indexing a null value by key would silently turn it into an
    // object.
    if (!copy.is_object())
        throw JsonTypeError(QStringLiteral("exam_course_result"), QStringLiteral("object"), jsonfields::kindName(row));
    decodeMapColumn(copy, "topic_results");
    decodeMapColumn(copy, "question_activities");
    return fromJson(copy);
}

ExamCourseResult ExamCourseResult::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("ExamCourseResult"));
    ExamCourseResult c;
    c.title = r.required<QString>("title");
    c.course_id = r.required<qint64>("course_id");
    c.course_session_id = r.optional<qint64>("course_session_id");
    c.score = r.required<qint64>("score");
    c.num_of_questions = r.required<qint64>("num_of_questions");
    c.visited = r.required<qint64>("visited");
    c.attempted = r.required<qint64>("attempted");
    c.time_spent = r.required<qint64>("time_spent");
    c.exam_reference = r.required<QString>("exam_reference");
    c.reference = r.required<QString>("reference");
    c.created_at = r.optional<QString>("created_at");
    c.topic_results = r.required<IdMap<TopicResult>>("topic_results");
    c.question_activities = makeActivityMap(r.required<ActivityMap>("question_activities"));
    c.course = r.optional<Course>("course");
    c.courseSession = r.optional<CourseSession>("courseSession");
    return c;
}

Json ExamCourseResult::toJson() const
{
    return JsonWriter()
        .put("title", title)
        .put("course_id", course_id)
        .put("course_session_id", course_session_id)
        .put("score", score)
        .put("num_of_questions", num_of_questions)
        .put("visited", visited)
        .put("attempted", attempted)
        .put("time_spent", time_spent)
        .put("exam_reference", exam_reference)
        .put("reference", reference)
        .put("created_at", created_at)
        .put("topic_results", topic_results)
        .put("question_activities", question_activities)
        .put("course", course)
        .put("courseSession", courseSession)
        .take();
}
