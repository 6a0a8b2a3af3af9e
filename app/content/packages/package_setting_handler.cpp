/*
 * Stamps the current time into one package's entry of the stored settings by reading the whole
 * map, changing that entry and writing the whole map back.
 */
#include "package_setting_handler.h"

#include "model/packages/package.h"
#include "model/packages/package_setting.h"
#include "storage/prefs/pref_service.h"
#include "support/clock.h"

#include <qcoro/qcorotask.h>

PackageSettingHandler::PackageSettingHandler(std::shared_ptr<Package> package)
    : _package(std::move(package))
{
}

QCoro::Task<> PackageSettingHandler::recordCourseUpdateTime()
{
    PackageSettingsMap settings = co_await PrefService::instance().packageSettings();
    // The map is keyed by the id's decimal text.
    const auto it = settings.find(QString::number(_package->id));
    if (it == settings.end() || !it->second)
        co_return;
    it->second->course_update_check_time = Clock::instance().now().toMSecsSinceEpoch();
    co_await PrefService::instance().savePackageSettings(std::move(settings));
}
