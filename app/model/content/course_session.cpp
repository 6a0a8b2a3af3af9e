/*
 * Converts an exam paper to and from JSON, makes a reduced copy for saving and builds the random
 * paper. That paper is known by its session text alone, so dummyCourseSession and isRandom must
 * use the same word.
 */
#include "course_session.h"

#include "model/json/json_fields.h"

CourseSession::CourseSession(qint64 id, qint64 course_id, QString session)
    : id(id)
    , course_id(course_id)
    , session(std::move(session))
{
}

CourseSession CourseSession::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("CourseSession"));
    CourseSession paper(r.required<qint64>("id"), r.required<qint64>("course_id"), r.required<QString>("session"));
    paper.created_at = r.optional<QString>("created_at");
    paper.general_instructions = r.optional<QString>("general_instructions");
    paper.file_version = r.optional<qint64>("file_version");
    paper.file_path = r.optional<QString>("file_path");
    paper.video_link = r.optional<QString>("video_link");
    paper.questions_count = r.value<qint64>("questions_count", 0);
    paper.theory_questions_count = r.value<qint64>("theory_questions_count", 0);
    // The course is held by value, so a change to it does not reach other copies of the same
    // course.
    paper.course = r.optional<Course>("course");
    paper.questions = r.optional<std::vector<Question>>("questions");
    paper.instructions = r.optional<std::vector<Instruction>>("instructions");
    paper.passages = r.optional<std::vector<Passage>>("passages");
    return paper;
}

Json CourseSession::toJson() const
{
    return JsonWriter()
        .put("created_at", created_at)
        .put("id", id)
        .put("course_id", course_id)
        .put("session", session)
        .put("general_instructions", general_instructions)
        .put("file_version", file_version)
        .put("file_path", file_path)
        .put("video_link", video_link)
        .put("questions_count", questions_count)
        .put("theory_questions_count", theory_questions_count)
        .put("course", course)
        .put("questions", questions)
        .put("instructions", instructions)
        .put("passages", passages)
        .take();
}

// Nested lists, the course and created_at are left out along with the counts; a new field has to
// be copied here to be saved.
CourseSession CourseSession::cloneForSave() const
{
    CourseSession copy(id, course_id, session);
    copy.general_instructions = general_instructions;
    copy.file_path = file_path;
    copy.file_version = file_version;
    copy.video_link = video_link;
    return copy;
}

CourseSession CourseSession::dummyCourseSession()
{
    // Both ids are 0 and the counts are fixed numbers, not totals of attached questions; questions
    // stays unset.
    CourseSession paper(0, 0, QStringLiteral("Random"));
    paper.questions_count = 100;
    paper.theory_questions_count = 30;
    return paper;
}

bool CourseSession::isRandom() const
{
    // The comparison is case-sensitive, so "random" gives false. A paper read from JSON with this
    // exact session text counts as random too, whatever its id.
    return session == QLatin1String("Random");
}
