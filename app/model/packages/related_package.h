#pragma once

#include "model/json/json_types.h"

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
};
