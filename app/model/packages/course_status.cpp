#include "course_status.h"

#include "model/content/course.h"
#include "model/json/json_fields.h"

#include <bit>

CourseStatus CourseStatus::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("CourseStatus"));
    CourseStatus s;
    s.id = r.required<qint64>("id");
    s.exam_content_id = r.required<qint64>("exam_content_id");
    s.course_code = r.required<QString>("course_code");
    s.downloaded = r.value<bool>("downloaded", false);
    s.topics_count = r.required<qint64>("topics_count");
    s.sessions_count = r.required<qint64>("sessions_count");
    s.version = r.value<qint64>("version", 0);
    s.installed_version = r.value<qint64>("installed_version", 0);
    s.isArchived = r.value<bool>("isArchived", false);
    s.file_size = r.value<qint64>("file_size", 0);
    return s;
}

Json CourseStatus::toJson() const
{
    return JsonWriter()
        .put("id", id)
        .put("exam_content_id", exam_content_id)
        .put("course_code", course_code)
        .put("downloaded", downloaded)
        .put("topics_count", topics_count)
        .put("sessions_count", sessions_count)
        .put("version", version)
        .put("installed_version", installed_version)
        .put("isArchived", isArchived)
        .put("file_size", file_size)
        .take();
}

QString CourseStatus::fileSize() const
{
    const qint64 size = file_size.value_or(0);
    if (size < 1)
        return QStringLiteral("0 B");
    static const char *units[] = { "B", "KB", "MB", "GB", "TB" };
    // The unit list ends at TB: larger sizes are shown in TB.
    const int index = std::min<int>(std::bit_width(static_cast<quint64>(size)) / 10, 4);
    const double scaled = static_cast<double>(size) / static_cast<double>(1ULL << (10 * index));
    return QString::number(scaled, 'f', 2) + QLatin1Char(' ') + QLatin1String(units[index]);
}

Course courseFromCourseStatus(const CourseStatus &status)
{
    Course course(status.id, status.course_code);
    course.exam_content_id = status.exam_content_id;
    course.course_title = status.course_code;
    course.description = QString();
    course.topics_count = status.topics_count;
    course.sessions_count = status.sessions_count;
    return course;
}
