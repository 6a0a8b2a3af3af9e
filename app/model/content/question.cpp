/*
 * Converts an objective question to and from JSON and finds the passages and instructions to show
 * with it. The text lookups take the paper as a pointer or an optional; both end in the pointer
 * form, which joins the paper's covering runs or falls back to the text carried by the question.
 * Neither carried text passes through JSON, so whoever shows a question without its paper has to
 * set them after reading it.
 */
#include "question.h"

#include "model/content/course_session.h"
#include "model/json/json_fields.h"

Question::Question(qint64 id, qint64 course_session_id, QString question, qint64 question_no, QString option_a,
                   QString option_b, QString option_c, QString option_d, QString answer)
    : id(id)
    , course_session_id(course_session_id)
    , question(std::move(question))
    , question_no(question_no)
    , option_a(std::move(option_a))
    , option_b(std::move(option_b))
    , option_c(std::move(option_c))
    , option_d(std::move(option_d))
    , answer(std::move(answer))
{
}

Question Question::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("Question"));
    Question q(r.required<qint64>("id"), r.required<qint64>("course_session_id"), r.required<QString>("question"),
               r.required<qint64>("question_no"), r.required<QString>("option_a"), r.required<QString>("option_b"),
               r.required<QString>("option_c"), r.required<QString>("option_d"), r.required<QString>("answer"));
    q.created_at = r.optional<QString>("created_at");
    q.topic_id = r.optional<qint64>("topic_id");
    q.option_e = r.optional<QString>("option_e");
    q.answer_meta = r.optional<QString>("answer_meta");
    q.video_link = r.optional<QString>("video_link");
    return q;
}

Json Question::toJson() const
{
    return JsonWriter()
        .put("created_at", created_at)
        .put("id", id)
        .put("course_session_id", course_session_id)
        .put("topic_id", topic_id)
        .put("question", question)
        .put("question_no", question_no)
        .put("option_a", option_a)
        .put("option_b", option_b)
        .put("option_c", option_c)
        .put("option_d", option_d)
        .put("option_e", option_e)
        .put("answer", answer)
        .put("answer_meta", answer_meta)
        .put("video_link", video_link)
        .take();
}

namespace {

// Runs are matched by question number alone, with no check of paper ids, so the caller must pass
// the question's own paper. For question 7 and runs 1 to 5, 6 to 10 and 7 to 7, the result is the
// second text, "<br>", the third text, "<br>". An absent list gives an empty string, as does a
// list without a match.
template <typename Run, typename Text>
QString joinCovering(const std::optional<std::vector<Run>> &runs, qint64 question_no, Text text)
{
    QString joined;
    if (!runs)
        return joined;
    for (const Run &run : *runs) {
        if (run.covers(question_no))
            joined += text(run) + QStringLiteral("<br>");
    }
    return joined;
}

}

QString Question::getPassage(const CourseSession *paper) const
{
    // The carried text is used only when there is no paper. A paper without a covering passage
    // gives an empty string, even if the question carries one.
    if (!paper)
        return passage.value_or(QString());
    return joinCovering(paper->passages, question_no, [](const Passage &p) { return p.passage; });
}

QString Question::getPassage(const std::optional<CourseSession> &paper) const
{
    // Points into the caller's optional, so the paper isn't copied; the conditional has pointer
    // type, which selects the other overload instead of calling this one again.
    return getPassage(paper ? &*paper : nullptr);
}

QString Question::getInstruction(const CourseSession *paper) const
{
    if (!paper)
        return instruction.value_or(QString());
    return joinCovering(paper->instructions, question_no, [](const Instruction &i) { return i.instruction; });
}

QString Question::getInstruction(const std::optional<CourseSession> &paper) const
{
    return getInstruction(paper ? &*paper : nullptr);
}
