#pragma once

#include "course_status.h"
#include "download_status.h"
#include "model/record_fields.h"

#include <QString>

#include <optional>
#include <vector>

// One exam of a package (such as the UTME) with the download state of its subjects.
class ExamContent
{
public:
    qint64 id = 0;
    QString exam_name;
    std::optional<QString> fullname;
    std::vector<CourseStatus> courses;
    DownloadStatus downloadStatus = DownloadStatus::none;

    static ExamContent fromJson(const Json &json);
    Json toJson() const;

    // The field table of the JSON and the box (model/record_fields.h).
    template <typename Table, typename Self>
    static void fields(Table &t, Self &e)
    {
        using namespace recordfield;
        t.field("id", 0, e.id, required);
        t.field("exam_name", 1, e.exam_name, required);
        t.field("fullname", 2, e.fullname, optional);
        t.field("courses", 3, e.courses, orDefault(std::vector<CourseStatus>()));
        t.field("downloadStatus", 4, e.downloadStatus, orDefault(DownloadStatus::none));
    }

    // Subject ids ticked in advance when the learner chooses subjects: [1] for the UTME (id 1).
    std::vector<qint64> preSelectedCourses() const;
};
