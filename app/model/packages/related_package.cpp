#include "related_package.h"

#include "model/json/json_fields.h"

RelatedPackage RelatedPackage::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("RelatedPackage"));
    RelatedPackage p;
    p.id = r.required<qint64>("id");
    p.display_name = r.required<QString>("display_name");
    p.identifier = r.required<QString>("identifier");
    p.logo = r.optional<QString>("logo");
    return p;
}

Json RelatedPackage::toJson() const
{
    return JsonWriter().put("id", id).put("display_name", display_name).put("identifier", identifier).put("logo", logo).take();
}
