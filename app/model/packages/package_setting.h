#pragma once

#include "box_object.h"
#include "model/json/json_types.h"
#include "model/record_fields.h"

#include <QDateTime>

#include <optional>

// Local settings of one package, kept in the preference box's map "package_settings".
class PackageSetting : public BoxObject
{
public:
    explicit PackageSetting(qint64 package_id)
        : package_id(package_id)
    {
    }

    qint64 package_id;
    std::optional<qint64> course_update_check_time; // ms since the epoch of the last update check

    Json toJson() const;
    // An empty record for a reader to fill.
    static PackageSetting forReading() { return PackageSetting(0); }

    // The field table of the JSON and the box (model/record_fields.h).
    template <typename Table, typename Self>
    static void fields(Table &t, Self &s)
    {
        using namespace recordfield;
        t.field("package_id", 1, s.package_id, required);
        t.field("course_update_check_time", 5, s.course_update_check_time, optional);
    }

    // The last update check as local time, or now when there was none.
    QDateTime courseUpdateCheckTime() const;
};
