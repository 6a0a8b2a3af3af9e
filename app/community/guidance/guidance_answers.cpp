/*
 * Turns the guidance envelopes and the built-in department list into typed records, and the
 * envelopes back into JSON. Each fromJson reads both keys as optionals through a JsonReader that
 * carries the type's name, and does not compare them, so an `ok` of true without `data` still
 * decodes; readAnswer in the controller rejects that case.
 */
#include "guidance_answers.h"

#include "model/json/json_fields.h"

DepartmentInfo DepartmentInfo::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("DepartmentInfo"));
    DepartmentInfo answer;
    answer.ok = r.optional<bool>("ok");
    answer.data = r.optional<Department>("data");
    return answer;
}

Json DepartmentInfo::toJson() const
{
    return JsonWriter().put("ok", ok).put("data", data).take();
}

InstituteOfferingModel InstituteOfferingModel::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("InstituteOfferingModel"));
    InstituteOfferingModel answer;
    answer.ok = r.optional<bool>("ok");
    answer.data = r.optional<std::vector<TertiaryInstitutionDepartment>>("data");
    return answer;
}

Json InstituteOfferingModel::toJson() const
{
    return JsonWriter().put("ok", ok).put("data", data).take();
}

CareerGuideData CareerGuideData::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("CareerGuideData"));
    CareerGuideData answer;
    answer.ok = r.optional<bool>("ok");
    answer.data = r.optional<std::vector<Department>>("data");
    return answer;
}

Json CareerGuideData::toJson() const
{
    return JsonWriter().put("ok", ok).put("data", data).take();
}

std::vector<Department> ParseToModel::departmentModelFromJson(const QString &text)
{
    const Json list = parseJson(text);
    // An empty array passes and gives an empty list; an object or a single value stops here,
    // before any element is read.
    if (!list.is_array())
        throw JsonFormatError(QStringLiteral("The department list is not a JSON array."));
    return jsonfields::readValue<std::vector<Department>>(list, QStringLiteral("departments"));
}
