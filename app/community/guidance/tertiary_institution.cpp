/*
 * Reads the school finder's records from JSON and writes them back under the same keys. Each
 * fromJson wraps the object in a reader and fills the fields one by one, and each toJson chains
 * the same keys through a writer. An offering holds its institution as a nested record, so the
 * second pair of methods relies on the first type being readable and writable as a field.
 */
#include "tertiary_institution.h"

#include "model/json/json_fields.h"

TertiaryInstitution TertiaryInstitution::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("TertiaryInstitution"));
    TertiaryInstitution institution;
    institution.id = r.optional<qint64>("id");
    institution.name = r.optional<QString>("name");
    institution.type = r.optional<QString>("type");
    institution.ownership = r.optional<QString>("ownership");
    institution.state = r.optional<QString>("state");
    institution.address = r.optional<QString>("address");
    institution.email = r.optional<QString>("email");
    institution.website = r.optional<QString>("website");
    return institution;
}

Json TertiaryInstitution::toJson() const
{
    return JsonWriter()
        .put("id", id)
        .put("name", name)
        .put("type", type)
        .put("ownership", ownership)
        .put("state", state)
        .put("address", address)
        .put("email", email)
        .put("website", website)
        .take();
}

TertiaryInstitutionDepartment TertiaryInstitutionDepartment::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("TertiaryInstitutionDepartment"));
    TertiaryInstitutionDepartment offering;
    // The created_at field is not declared in this class but comes from its Model base.
    offering.created_at = r.optional<QString>("created_at");
    // The three ids are plain integers whose 0 is only the initial value, so an absent id could
    // not be told from a real value; they are therefore read as required. The mark, comment and
    // institution have an empty state and may be missing.
    offering.id = r.required<qint64>("id");
    offering.tertiary_institution_id = r.required<qint64>("tertiary_institution_id");
    offering.department_id = r.required<qint64>("department_id");
    offering.cut_off_mark = r.optional<qint64>("cut_off_mark");
    offering.comment = r.optional<QString>("comment");
    offering.tertiary_institution = r.optional<TertiaryInstitution>("tertiary_institution");
    return offering;
}

Json TertiaryInstitutionDepartment::toJson() const
{
    return JsonWriter()
        .put("created_at", created_at)
        .put("id", id)
        .put("tertiary_institution_id", tertiary_institution_id)
        .put("department_id", department_id)
        .put("cut_off_mark", cut_off_mark)
        .put("comment", comment)
        .put("tertiary_institution", tertiary_institution)
        .take();
}
