/*
 * Keeps the shared application state in plain fields and emits one signal after each update, so
 * listeners read a finished set of values. Switching a profile goes through the installed
 * ProfileSwitching, then reloads the profile list and picks the active profile from it. Setting a
 * package updates the fields first and leaves the stores to spawned tasks. The access points for
 * AppState and ProfileSwitching throw a StateError while nothing is installed.
 */
#include "app_state.h"

#include "profile_switching.h"
#include "model/packages/package_stores.h"
#include "support/async.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>

namespace {

QCoro::Task<> rewritePackageSettings()
{
    PackageStores &stores = PackageStores::instance();
    auto map = co_await stores.packageSettings();
    co_await stores.savePackageSettings(std::move(map));
}

// Holds its own share of the setting, so the record stays alive until the write ends, whatever
// setPackage or init does to the state meanwhile.
QCoro::Task<> rememberActivePackage(std::shared_ptr<Setting> setting, qint64 packageId)
{
    co_await setting->setActivePackage(packageId);
}

}

AppState::AppState(QObject *parent)
    : QObject(parent)
{
}

AppState &AppState::processDefault()
{
    throw StateError(QStringLiteral("AppState is not installed."));
}

ProfileSwitching &ProfileSwitching::processDefault()
{
    throw StateError(QStringLiteral("Profile switching is not available."));
}

void AppState::init(std::shared_ptr<Package> newPackage, std::shared_ptr<PackageSetting> newPackageSetting,
                    std::optional<User> newActiveProfile, std::shared_ptr<Setting> newSetting,
                    std::optional<Center> newCenter, QList<User> newProfiles)
{
    setting = std::move(newSetting);
    // Has to come before the move on the next line, which empties the parameter.
    user = newActiveProfile;
    activeProfile = std::move(newActiveProfile);
    profiles = std::move(newProfiles);
    package = std::move(newPackage);
    packageSetting = std::move(newPackageSetting);
    center = std::move(newCenter);
    emit changed();
}

AppState &AppState::setUser(const User &profile)
{
    user = profile;
    activeProfile = profile;
    bool replaced = false;
    for (User &entry : profiles) {
        if (entry.localUserId == profile.localUserId) {
            entry = profile;
            replaced = true;
            break;
        }
    }
    // No entry had this localUserId, so the profile is new to the list and goes to its end.
    if (!replaced)
        profiles.append(profile);
    emit changed();
    return *this;
}

QCoro::Task<> AppState::switchUser(User profile)
{
    // Looked up at each step: a switch installed by a test may go while this one waits.
    co_await ProfileSwitching::instance().switchProfile(profile);
    // Reached only when the switch succeeded; an exception above leaves every field as it was.
    isFirstLaunch = false;
    profiles = co_await ProfileSwitching::instance().getProfiles();
    const User *found = nullptr;
    for (const User &entry : profiles) {
        if (entry.localUserId == profile.localUserId) {
            found = &entry;
            break;
        }
    }
    // The switch went through but the reloaded list lacks the profile. The list and the
    // first-launch flag have changed by now, so the signal comes before the exception, while user
    // and activeProfile keep their former values.
    if (!found) {
        emit changed();
        throw StateError(QStringLiteral("The local user profile does not exist."));
    }
    activeProfile = *found;
    user = *found;
    emit changed();
    co_await ProfileSwitching::instance().rescheduleReminders();
    co_await ProfileSwitching::instance().refreshRuntime();
}

QCoro::Task<> AppState::setPackage(std::shared_ptr<Package> newPackage,
                                   std::shared_ptr<PackageSetting> newPackageSetting)
{
    package = std::move(newPackage);
    packageSetting = std::move(newPackageSetting);
    emit changed();
    // Both writes run on their own after the signal; the second needs a settings record and a
    // package to take the id from.
    spawn(rewritePackageSettings());
    if (setting && package)
        spawn(rememberActivePackage(setting, package->id));
    co_return;
}

ExamContent AppState::examContent() const
{
    if (!package)
        throw StateError(QStringLiteral("No package is active."));
    const auto contents = package->orderedExamContents();
    if (contents.empty())
        throw StateError(QStringLiteral("The active package has no exam content."));
    return contents.front();
}

qint64 AppState::examContentId() const
{
    return examContent().id;
}

void AppState::setFirstLaunch(std::optional<bool> value)
{
    isFirstLaunch = value;
    emit changed();
}
