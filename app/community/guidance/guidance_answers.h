#pragma once

#include "department.h"
#include "tertiary_institution.h"
#include "model/json/json_types.h"

#include <QString>

#include <optional>
#include <vector>

// The answers of the content server's three guidance endpoints. They come in their own envelope,
// `ok` and `data` (not the app-wide {success, message, data}); an answer counts as successful
// only when `ok` is the JSON value true (isOk()). Both keys are optional when read; `data` is
// read by its records' strict readers, so one bad element fails the whole answer. Writers emit
// `ok`, then `data`.

// The department detail: one Department.
struct DepartmentInfo
{
    std::optional<bool> ok;
    std::optional<Department> data;

    bool isOk() const { return ok.value_or(false); }
    static DepartmentInfo fromJson(const Json &json);
    Json toJson() const;
};

// The institutions of one category that offer a department.
struct InstituteOfferingModel
{
    std::optional<bool> ok;
    std::optional<std::vector<TertiaryInstitutionDepartment>> data;

    bool isOk() const { return ok.value_or(false); }
    static InstituteOfferingModel fromJson(const Json &json);
    Json toJson() const;
};

// The departments open to a set of subjects.
struct CareerGuideData
{
    std::optional<bool> ok;
    std::optional<std::vector<Department>> data;

    bool isOk() const { return ok.value_or(false); }
    static CareerGuideData fromJson(const Json &json);
    Json toJson() const;
};

// Decoders of guidance JSON text.
class ParseToModel
{
public:
    // The built-in department list: a JSON array whose every element is a Department object, in
    // array order. Fails (JsonFormatError) on text that is not JSON or not an array, and
    // (JsonTypeError) on an element that is not a readable Department.
    static std::vector<Department> departmentModelFromJson(const QString &text);
};
