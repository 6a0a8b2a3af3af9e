/*
 * Creates the settings record, changes it and looks up the package it points to. Only the two
 * setters save; a default record exists in memory until its caller stores it.
 */
#include "setting.h"

#include "model/json/record_json.h"
#include "model/packages/package.h"

#include <QUuid>
#include <qcoro/qcorofuture.h>

Json Setting::toJson() const
{
    return writeRecordFields(*this);
}

QCoro::Task<std::shared_ptr<Setting>> Setting::defaultSetting()
{
    auto setting = std::make_shared<Setting>(QUuid::createUuid().toString(QUuid::WithoutBraces));
    setting->is_first_launch = true;
    co_return setting;
}

QCoro::Task<std::shared_ptr<Setting>> Setting::setFirstLaunch(std::shared_ptr<Setting> self)
{
    // Changes the record passed in, not this one; the flag stays cleared in memory if the save
    // throws.
    self->is_first_launch = false;
    co_await PackageStores::instance().saveSettings(self);
    co_return self;
}

QCoro::Task<> Setting::setActivePackage(qint64 packageId)
{
    // Checked before the assignment, so a refused call leaves active_package as it was.
    if (!isInBox())
        throw StateError(QStringLiteral("The record is not stored in an open box."));
    active_package = packageId;
    co_await save();
}

QCoro::Task<std::shared_ptr<Package>> Setting::getActivePackage() const
{
    if (!active_package)
        co_return std::shared_ptr<Package>();
    auto package = co_await PackageStores::instance().getPackageById(*active_package);
    co_return package;
}
