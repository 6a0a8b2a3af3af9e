#pragma once

#include "model/json/json_types.h"
#include "model/model.h"
#include "model/packages/box_object.h"

#include <QString>

#include <optional>

// A tutorial centre from the main server's directory; stored when the application is
// customised for it. created_at is not kept in the box.
class Center : public Model, public BoxObject
{
public:
    qint64 id = 0;
    std::optional<QString> name;
    std::optional<QString> logo; // web address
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
};
