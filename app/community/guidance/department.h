#pragma once

#include "model/content/course.h"
#include "model/json/json_types.h"
#include "model/model.h"

#include <QString>

#include <optional>
#include <vector>

// The records of guidance counselling that describe a course of study (a department): its
// faculty and the subjects it requires. They come from the built-in department list and from the
// content server's answers; nothing of them is stored on the device.
//
// Readers are strict: a required key that is missing, null or of another kind fails with a
// JsonTypeError naming it; integers accept any JSON number and keep its integer part (12.0 is 12).
// Writers emit every key, in the order listed below, created_at first; an absent optional key is
// written as null.

// The faculty a department belongs to.
// Keys: created_at, id, exam_content_id, name, description.
class Faculty : public Model
{
public:
    qint64 id = 0;
    std::optional<qint64> exam_content_id;
    std::optional<QString> name;
    std::optional<QString> description;

    static Faculty fromJson(const Json &json);
    Json toJson() const;
};

// One subject that a department requires for one exam: type is "UTME" or "SSCE" as the server
// writes it (kept as given, whatever its case).
// Keys: created_at, id, tertiary_institution_id, department_id, course_id, type, is_required, course.
class DepartmentCourseRequirement : public Model
{
public:
    qint64 id = 0;
    std::optional<qint64> tertiary_institution_id;
    qint64 department_id = 0;
    qint64 course_id = 0;
    QString type;
    std::optional<bool> is_required;
    std::optional<Course> course;

    static DepartmentCourseRequirement fromJson(const Json &json);
    Json toJson() const;
};

// A course of study at tertiary level ("Course of choice").
// Keys: created_at, id, name, description, faculty_id, faculty, department_course_requirements.
class Department : public Model
{
public:
    qint64 id = 0;
    QString name;
    std::optional<QString> description;
    qint64 faculty_id = 0;
    std::optional<Faculty> faculty;
    std::optional<std::vector<DepartmentCourseRequirement>> department_course_requirements;

    static Department fromJson(const Json &json);
    Json toJson() const;
};
