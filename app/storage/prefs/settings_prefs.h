#pragma once

#include "model/learner/theme_mode.h"
#include "model/packages/package_stores.h"

#include <QString>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <memory>

class Center;
class PrefBox;
class Setting;

// The app-wide records of the preference box: its format version, the settings, the package
// settings, the centre, the theme mode and the application state.
class SettingsPrefs
{
public:
    static constexpr qint64 CurrentVersion = 4;

    explicit SettingsPrefs(PrefBox &box);

    // Switches the running application to a theme mode; the app core installs it.
    void setThemeApplier(std::function<void(ThemeMode)> apply) { _applyTheme = std::move(apply); }
    bool hasThemeApplier() const { return static_cast<bool>(_applyTheme); }

    QCoro::Task<qint64> prefVersion();
    QCoro::Task<void> setPrefVersion();
    // Stores the default settings when none are stored.
    QCoro::Task<void> ensureSettings();

    // Fails with StateError when no settings are stored.
    QCoro::Task<std::shared_ptr<Setting>> setting();
    // Does not wait for the disk (a failed write is logged).
    QCoro::Task<void> saveSettings(std::shared_ptr<Setting> setting);

    QCoro::Task<void> saveCenter(std::shared_ptr<Center> center);
    QCoro::Task<std::shared_ptr<Center>> center();
    QCoro::Task<bool> isCenterChecked();

    QCoro::Task<PackageSettingsMap> packageSettings();
    QCoro::Task<void> savePackageSettings(PackageSettingsMap settings);

    QCoro::Task<ThemeMode> getActiveTheme();
    QCoro::Task<void> saveActiveTheme(ThemeMode mode);
    QCoro::Task<void> setAppState(QString state);

private:
    PrefBox &_box;
    std::function<void(ThemeMode)> _applyTheme;
};
