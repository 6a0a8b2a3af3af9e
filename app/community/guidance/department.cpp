/*
 * Converts guidance records between JSON and typed objects. Each fromJson() wraps the object in a
 * JsonReader labelled with the record's name and pulls the keys one by one; toJson() writes the
 * same keys back through a JsonWriter chain. Records nest: a department can hold its faculty and
 * its course requirements, and a requirement can hold its course. A key added to one direction
 * must be added to the other, or it is lost on a round trip.
 */
#include "department.h"

#include "model/json/json_fields.h"

// The id is the one key a faculty must have: {"id": 3} reads as id 3 with the other fields unset.
Faculty Faculty::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("Faculty"));
    Faculty faculty;
    faculty.created_at = r.optional<QString>("created_at");
    faculty.id = r.required<qint64>("id");
    faculty.exam_content_id = r.optional<qint64>("exam_content_id");
    faculty.name = r.optional<QString>("name");
    faculty.description = r.optional<QString>("description");
    return faculty;
}

// The order of the put() calls is the order documented in the header, so keep it when adding a
// key.
Json Faculty::toJson() const
{
    return JsonWriter()
        .put("created_at", created_at)
        .put("id", id)
        .put("exam_content_id", exam_content_id)
        .put("name", name)
        .put("description", description)
        .take();
}

DepartmentCourseRequirement DepartmentCourseRequirement::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("DepartmentCourseRequirement"));
    DepartmentCourseRequirement requirement;
    requirement.created_at = r.optional<QString>("created_at");
    requirement.id = r.required<qint64>("id");
    requirement.tertiary_institution_id = r.optional<qint64>("tertiary_institution_id");
    // Both ids are required although the course record below is optional, so a requirement can
    // name its subject by id alone.
    requirement.department_id = r.required<qint64>("department_id");
    requirement.course_id = r.required<qint64>("course_id");
    requirement.type = r.required<QString>("type");
    requirement.is_required = r.optional<bool>("is_required");
    requirement.course = r.optional<Course>("course");
    return requirement;
}

Json DepartmentCourseRequirement::toJson() const
{
    return JsonWriter()
        .put("created_at", created_at)
        .put("id", id)
        .put("tertiary_institution_id", tertiary_institution_id)
        .put("department_id", department_id)
        .put("course_id", course_id)
        .put("type", type)
        .put("is_required", is_required)
        .put("course", course)
        .take();
}

Department Department::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("Department"));
    Department department;
    department.created_at = r.optional<QString>("created_at");
    department.id = r.required<qint64>("id");
    department.name = r.required<QString>("name");
    department.description = r.optional<QString>("description");
    // The faculty's id is required while its record may be absent; check faculty before using it.
    department.faculty_id = r.required<qint64>("faculty_id");
    department.faculty = r.optional<Faculty>("faculty");
    // Being optional, the field can tell an absent list from an empty one.
    department.department_course_requirements =
        r.optional<std::vector<DepartmentCourseRequirement>>("department_course_requirements");
    return department;
}

Json Department::toJson() const
{
    return JsonWriter()
        .put("created_at", created_at)
        .put("id", id)
        .put("name", name)
        .put("description", description)
        .put("faculty_id", faculty_id)
        .put("faculty", faculty)
        .put("department_course_requirements", department_course_requirements)
        .take();
}
