#pragma once

#include "model/json/json_types.h"
#include "model/packages/box_object.h"
#include "model/record_fields.h"

#include <QString>
#include <qcoro/qcorofwd.h>

#include <memory>
#include <optional>

class Package;

// The application's settings, one record under the preference key "settings".
class Setting : public BoxObject
{
public:
    explicit Setting(QString unique_key)
        : unique_key(std::move(unique_key))
    {
    }

    std::optional<qint64> active_user; // no operation sets it
    QString unique_key;                // installation identifier, made once
    std::optional<qint64> active_package;
    bool is_first_launch = true;

    Json toJson() const;
    // An empty record for a reader to fill.
    static Setting forReading() { return Setting(QString()); }

    // The field table of the JSON and the box (model/record_fields.h).
    template <typename Table, typename Self>
    static void fields(Table &t, Self &s)
    {
        using namespace recordfield;
        t.field("active_user", 0, s.active_user, optional);
        t.field("unique_key", 1, s.unique_key, required);
        t.field("active_package", 2, s.active_package, optional);
        t.field("is_first_launch", 3, s.is_first_launch, required);
    }

    // A new installation identifier (a UUID), first launch, nothing active.
    static QCoro::Task<std::shared_ptr<Setting>> defaultSetting();

    // Clears the first-launch flag and saves the record through the preference store.
    QCoro::Task<std::shared_ptr<Setting>> setFirstLaunch(std::shared_ptr<Setting> self);
    // Sets the active package and writes this record back to the box that holds it; fails with
    // StateError (and changes nothing) when no box holds it.
    QCoro::Task<void> setActivePackage(qint64 packageId);
    // The active package from the package store, or nothing.
    QCoro::Task<std::shared_ptr<Package>> getActivePackage() const;
};
