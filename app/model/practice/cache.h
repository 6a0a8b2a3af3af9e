#pragma once

#include "model/json/json_types.h"
#include "model/model.h"

#include <QString>

#include <optional>

// One keyed value (a row of cache; its local_user_id is not part of the record).
class Cache : public Model
{
public:
    Cache(QString key, QString value);

    std::optional<qint64> id;
    QString key;
    QString value; // JSON text for the typed cache
    std::optional<QString> updated_at;

    static Cache fromJson(const Json &json);
    Json toJson() const;
};
