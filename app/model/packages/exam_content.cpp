#include "exam_content.h"

#include "model/json/json_fields.h"

ExamContent ExamContent::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("ExamContent"));
    ExamContent e;
    e.id = r.required<qint64>("id");
    e.exam_name = r.required<QString>("exam_name");
    e.fullname = r.optional<QString>("fullname");
    e.courses = r.value<std::vector<CourseStatus>>("courses", {});
    if (const auto status = r.optional<QString>("downloadStatus"))
        e.downloadStatus = downloadStatusFromName(*status);
    return e;
}

Json ExamContent::toJson() const
{
    return JsonWriter()
        .put("id", id)
        .put("exam_name", exam_name)
        .put("fullname", fullname)
        .put("courses", courses)
        .put("downloadStatus", downloadStatusName(downloadStatus))
        .take();
}

std::vector<qint64> ExamContent::preSelectedCourses() const
{
    if (id == 1)
        return { 1 };
    return {};
}
