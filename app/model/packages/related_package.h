#pragma once

#include "model/json/json_types.h"
#include "model/record_fields.h"

#include <QString>

#include <optional>

// A sibling package that a package advertises.
class RelatedPackage
{
public:
    qint64 id = 0;
    QString display_name;
    QString identifier;
    std::optional<QString> logo;

    static RelatedPackage fromJson(const Json &json);
    Json toJson() const;

    // The field table of the JSON and the box (model/record_fields.h).
    template <typename Table, typename Self>
    static void fields(Table &t, Self &p)
    {
        using namespace recordfield;
        t.field("id", 0, p.id, required);
        t.field("display_name", 1, p.display_name, required);
        t.field("identifier", 2, p.identifier, required);
        t.field("logo", 3, p.logo, optional);
    }
};
