#pragma once

#include "box_object.h"
#include "model/json/json_types.h"

#include <QDateTime>

#include <optional>

// Local settings of one package, kept in the preference box's map "package_settings".
class PackageSetting : public BoxObject
{
public:
    explicit PackageSetting(qint64 package_id) : package_id(package_id) { }

    qint64 package_id;
    std::optional<qint64> course_update_check_time; // ms since the epoch of the last update check

    Json toJson() const;

    // The last update check as local time, or now when there was none.
    QDateTime courseUpdateCheckTime() const;
};
