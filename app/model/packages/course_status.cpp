/*
 * Reads and writes a subject's download state through its field table, formats its file size, and
 * builds a bare course from it for subject lists.
 */
#include "course_status.h"

#include "model/content/course.h"
#include "model/json/record_json.h"

#include <bit>

CourseStatus CourseStatus::fromJson(const Json &json)
{
    return readRecordFields<CourseStatus>(JsonReader(json, QStringLiteral("CourseStatus")));
}

Json CourseStatus::toJson() const
{
    return writeRecordFields(*this);
}

QString CourseStatus::fileSize() const
{
    const qint64 size = file_size.value_or(0);
    if (size < 1)
        return QStringLiteral("0 B");
    // Ten bits make one unit step: 1536 has 11 bits, 11 / 10 = 1, so KB and 1536 / 1024 = "1.50
    // KB". The step comes at half the next unit: 512 has 10 bits and gives "0.50 KB".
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
