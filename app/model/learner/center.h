#pragma once

#include "model/json/json_types.h"
#include "model/model.h"
#include "model/packages/box_object.h"
#include "model/record_fields.h"

#include <QString>

#include <optional>

// A tutorial centre from the main server's directory; stored when the application is
// customised for it.
class Center : public Model, public BoxObject
{
public:
    qint64 id = 0;
    std::optional<QString> name;
    std::optional<QString> logo;           // web address
    std::optional<QString> logo_file_path; // the downloaded logo
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> type;
    std::optional<QString> address;
    std::optional<QString> website;
    bool can_customize = false;
    std::optional<QString> updated_at;

    static Center fromJson(const Json &json);
    Json toJson() const;

    // The field table of the JSON and the box (model/record_fields.h).
    template <typename Table, typename Self>
    static void fields(Table &t, Self &c)
    {
        using namespace recordfield;
        t.field("created_at", 11, c.created_at, optional);
        t.field("id", 0, c.id, required);
        t.field("name", 1, c.name, optional);
        t.field("logo", 2, c.logo, optional);
        t.field("logo_file_path", 3, c.logo_file_path, optional);
        t.field("phone", 4, c.phone, optional);
        t.field("email", 5, c.email, optional);
        t.field("type", 6, c.type, optional);
        t.field("address", 7, c.address, optional);
        t.field("website", 8, c.website, optional);
        t.field("can_customize", 9, c.can_customize, orDefault(false));
        t.field("updated_at", 10, c.updated_at, optional);
    }
};
