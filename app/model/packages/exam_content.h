#pragma once

#include "course_status.h"
#include "download_status.h"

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

    // Subject ids ticked in advance when the learner chooses subjects: [1] for the UTME (id 1).
    std::vector<qint64> preSelectedCourses() const;
};
