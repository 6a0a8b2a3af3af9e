/*
 * Converts a course to and from JSON and makes a reduced copy of it. Reading keeps an absent list
 * of papers or topics unset, distinct from an empty one, while absent counts and an absent version
 * become 0.
 */
#include "course.h"

#include "model/json/json_fields.h"

Course::Course(qint64 id, QString course_code)
    : id(id)
    , course_code(std::move(course_code))
{
}

Course Course::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("Course"));
    Course course(r.required<qint64>("id"), r.required<QString>("course_code"));
    course.created_at = r.optional<QString>("created_at");
    course.exam_content_id = r.optional<qint64>("exam_content_id");
    course.course_title = r.optional<QString>("course_title");
    course.description = r.optional<QString>("description");
    course.syllabus = r.optional<QString>("syllabus");
    course.topics_count = r.value<qint64>("topics_count", 0);
    course.sessions_count = r.value<qint64>("sessions_count", 0);
    course.course_sessions = r.optional<std::vector<CourseSession>>("course_sessions");
    course.topics = r.optional<std::vector<Topic>>("topics");
    course.version = r.value<qint64>("version", 0);
    return course;
}

Json Course::toJson() const
{
    return JsonWriter()
        .put("created_at", created_at)
        .put("id", id)
        .put("exam_content_id", exam_content_id)
        .put("course_code", course_code)
        .put("course_title", course_title)
        .put("description", description)
        .put("syllabus", syllabus)
        .put("topics_count", topics_count)
        .put("sessions_count", sessions_count)
        .put("course_sessions", course_sessions)
        .put("topics", topics)
        .put("version", version)
        .take();
}

// Builds a new course and copies chosen fields, so a field added to the class stays out of the
// copy until it is added here. The counts are kept: a course with 12 papers still reports 12 in
// sessions_count although the copy has no list.
Course Course::cloneWithoutSessions() const
{
    Course copy(id, course_code);
    copy.exam_content_id = exam_content_id;
    copy.course_title = course_title;
    copy.description = description;
    copy.topics_count = topics_count;
    copy.sessions_count = sessions_count;
    return copy;
}
