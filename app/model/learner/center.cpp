#include "center.h"

#include "model/json/json_fields.h"

Center Center::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("Center"));
    Center c;
    c.created_at = r.optional<QString>("created_at");
    c.id = r.required<qint64>("id");
    c.name = r.optional<QString>("name");
    c.logo = r.optional<QString>("logo");
    c.logo_file_path = r.optional<QString>("logo_file_path");
    c.phone = r.optional<QString>("phone");
    c.email = r.optional<QString>("email");
    c.type = r.optional<QString>("type");
    c.address = r.optional<QString>("address");
    c.website = r.optional<QString>("website");
    c.can_customize = r.value<bool>("can_customize", false);
    c.updated_at = r.optional<QString>("updated_at");
    return c;
}

Json Center::toJson() const
{
    return JsonWriter()
        .put("created_at", created_at)
        .put("id", id)
        .put("name", name)
        .put("logo", logo)
        .put("logo_file_path", logo_file_path)
        .put("phone", phone)
        .put("email", email)
        .put("type", type)
        .put("address", address)
        .put("website", website)
        .put("can_customize", can_customize)
        .put("updated_at", updated_at)
        .take();
}
