/*
 * Reads and writes an exam content through its field table, and picks the subjects ticked in
 * advance by its id.
 */
#include "exam_content.h"

#include "model/json/record_json.h"

ExamContent ExamContent::fromJson(const Json &json)
{
    return readRecordFields<ExamContent>(JsonReader(json, QStringLiteral("ExamContent")));
}

Json ExamContent::toJson() const
{
    return writeRecordFields(*this);
}

std::vector<qint64> ExamContent::preSelectedCourses() const
{
    if (id == 1)
        return { 1 };
    return {};
}
