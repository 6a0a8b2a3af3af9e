#pragma once

#include "model/json/json_types.h"
#include "model/model.h"

#include <QString>

#include <optional>

// An institution and its offering of one department, as the content server's school finder
// answers them. Same reading and writing rules as the department records (department.h).

// An institution; every key is optional (an empty object reads).
// Keys: id, name, type, ownership, state, address, email, website.
class TertiaryInstitution
{
public:
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> type;
    std::optional<QString> ownership;
    std::optional<QString> state;
    std::optional<QString> address;
    std::optional<QString> email;
    std::optional<QString> website;

    static TertiaryInstitution fromJson(const Json &json);
    Json toJson() const;
};

// One institution's offering of one department.
// Keys: created_at, id, tertiary_institution_id, department_id, cut_off_mark, comment,
// tertiary_institution.
class TertiaryInstitutionDepartment : public Model
{
public:
    qint64 id = 0;
    qint64 tertiary_institution_id = 0;
    qint64 department_id = 0;
    std::optional<qint64> cut_off_mark;
    std::optional<QString> comment;
    std::optional<TertiaryInstitution> tertiary_institution;

    static TertiaryInstitutionDepartment fromJson(const Json &json);
    Json toJson() const;
};
