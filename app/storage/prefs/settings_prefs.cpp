/*
 * Stores the records that belong to the whole application, each under a fixed key with no profile
 * id in it. Every method fetches the box through PrefBox first, so the first call may open it.
 * Reads check the type of what they find and each has its own answer for a missing value: version
 * 0, a null centre, an empty map, the light theme, or an error for the settings. ensureSettings()
 * is what keeps setting() from failing on a new box.
 */
#include "settings_prefs.h"

#include "pref_box.h"
#include "model/json/json_fields.h"
#include "model/learner/center.h"
#include "model/learner/setting.h"
#include "model/packages/package_setting.h"
#include "storage/boxes/box.h"
#include "storage/boxes/record_adapters.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>

namespace {
const QString SettingsKey = QStringLiteral("settings");
const QString CenterKey = QStringLiteral("center");
const QString PackageSettingsKey = QStringLiteral("package_settings");
const QString ActiveThemeKey = QStringLiteral("active_theme");
const QString AppStateKey = QStringLiteral("app_state");
const QString PrefVersionKey = QStringLiteral("pref_version");
}

SettingsPrefs::SettingsPrefs(PrefBox &box)
    : _box(box)
{
}

QCoro::Task<qint64> SettingsPrefs::prefVersion()
{
    const auto box = co_await _box.get();
    const BoxValue value = box->get(PrefVersionKey);
    // Anything but a number counts as no version: the check then runs again.
    const qint64 *version = value.as<qint64>();
    co_return version ? *version : 0;
}

QCoro::Task<> SettingsPrefs::setPrefVersion()
{
    const auto box = co_await _box.get();
    co_await box->put(PrefVersionKey, CurrentVersion);
}

QCoro::Task<> SettingsPrefs::ensureSettings()
{
    const auto box = co_await _box.get();
    // Existing settings are left untouched, so this can run at each start. Because saveSettings()
    // does not wait for its write, the task may finish before the defaults are on disk.
    if (!box->getRecord<Setting>(SettingsKey)) {
        auto made = co_await Setting::defaultSetting();
        co_await saveSettings(std::move(made));
    }
}

QCoro::Task<std::shared_ptr<Setting>> SettingsPrefs::setting()
{
    const auto box = co_await _box.get();
    auto stored = box->getRecord<Setting>(SettingsKey);
    if (!stored)
        throw StateError(QStringLiteral("No settings are stored."));
    co_return stored;
}

QCoro::Task<> SettingsPrefs::saveSettings(std::shared_ptr<Setting> setting)
{
    const auto box = co_await _box.get();
    box->put(SettingsKey, BoxValue::ofRecord(std::move(setting))); // not awaited; failures are logged
}

QCoro::Task<> SettingsPrefs::saveCenter(std::shared_ptr<Center> center)
{
    // A null centre writes nothing and removes nothing: an earlier centre stays, and without one
    // isCenterChecked() remains false.
    if (!center)
        co_return;
    const auto box = co_await _box.get();
    co_await box->put(CenterKey, BoxValue::ofRecord(std::move(center)));
}

QCoro::Task<std::shared_ptr<Center>> SettingsPrefs::center()
{
    const auto box = co_await _box.get();
    co_return box->getRecord<Center>(CenterKey);
}

QCoro::Task<bool> SettingsPrefs::isCenterChecked()
{
    const auto box = co_await _box.get();
    // Looks only at whether the key exists, not at what kind of value it holds, whereas center()
    // needs a Center record.
    co_return box->contains(CenterKey);
}

QCoro::Task<PackageSettingsMap> SettingsPrefs::packageSettings()
{
    const auto box = co_await _box.get();
    PackageSettingsMap settings;
    const BoxValue stored = box->get(PackageSettingsKey);
    if (const auto *map = stored.as<BoxValue::Map>()) {
        for (const auto &[key, value] : *map) {
            // Box keys are turned into text for the result. Values that are not PackageSetting
            // records are left out, and if two keys gave the same text the later one would win.
            if (auto setting = value.record<PackageSetting>())
                settings[boxKeyText(key)] = std::move(setting);
        }
    }
    co_return settings;
}

// Replaces the stored map as a whole, so pass the full map; a package left out loses its entry.
QCoro::Task<> SettingsPrefs::savePackageSettings(PackageSettingsMap settings)
{
    const auto box = co_await _box.get();
    BoxValue::Map map;
    for (auto &[key, setting] : settings)
        map.emplace_back(key, BoxValue::ofRecord(setting));
    co_await box->put(PackageSettingsKey, BoxValue(std::move(map)));
}

QCoro::Task<ThemeMode> SettingsPrefs::getActiveTheme()
{
    const auto box = co_await _box.get();
    const auto text = PrefBox::textOf(box->get(ActiveThemeKey));
    // Two cases fall back to light: no text is stored, or the stored name is not a known mode.
    co_return (text ? themeModeFromName(*text) : std::nullopt).value_or(ThemeMode::light);
}

QCoro::Task<> SettingsPrefs::saveActiveTheme(ThemeMode mode)
{
    const auto box = co_await _box.get();
    // Stored before it is applied: if the write throws, the running application keeps its theme.
    // With no applier installed the mode is only stored.
    co_await box->put(ActiveThemeKey, themeModeName(mode));
    if (_applyTheme)
        _applyTheme(mode);
}

QCoro::Task<> SettingsPrefs::setAppState(QString state)
{
    const auto box = co_await _box.get();
    co_await box->put(AppStateKey, state);
}
