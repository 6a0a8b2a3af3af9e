#pragma once

#include "model/json/json_types.h"
#include "model/record_fields.h"

#include <QString>

#include <optional>

class Course;

// The download state of one subject of an exam content.
class CourseStatus
{
public:
    qint64 id = 0; // the subject's course id
    qint64 exam_content_id = 0;
    QString course_code;
    bool downloaded = false;
    qint64 topics_count = 0;
    qint64 sessions_count = 0;
    qint64 version = 0; // offered by the catalogue
    qint64 installed_version = 0;
    bool isArchived = false;         // the subject's downloaded zip is present
    std::optional<qint64> file_size; // bytes

    static CourseStatus fromJson(const Json &json);
    Json toJson() const;

    // The field table of the JSON and the box (model/record_fields.h).
    template <typename Table, typename Self>
    static void fields(Table &t, Self &c)
    {
        using namespace recordfield;
        t.field("id", 0, c.id, required);
        t.field("exam_content_id", 1, c.exam_content_id, required);
        t.field("course_code", 2, c.course_code, required);
        t.field("downloaded", 3, c.downloaded, orDefault(false));
        t.field("topics_count", 4, c.topics_count, required);
        t.field("sessions_count", 5, c.sessions_count, required);
        t.field("version", 6, c.version, orDefault(qint64(0)));
        t.field("installed_version", 7, c.installed_version, orDefault(qint64(0)));
        t.field("isArchived", 8, c.isArchived, orDefault(false));
        t.field("file_size", 9, c.file_size, orDefault(qint64(0)));
    }

    // The size as text with two decimals and a unit up to "TB": 1536 -> "1.50 KB".
    QString fileSize() const;
};

// The subject of a download entry, for subject lists built from an exam content's entries:
// course_title is the course code, no lists, version 0.
Course courseFromCourseStatus(const CourseStatus &status);
