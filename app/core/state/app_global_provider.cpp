/*
 * Holds the shared profile, package and settings state behind one registered pointer, and
 * announces a change with one signal after the fields are set. Profile switching is delegated to a
 * set of functions that is stored apart from the object and has to be set before switchUser.
 * Package changes take effect in memory at once, while tasks of their own write them to the
 * stores.
 */
#include "app_global_provider.h"

#include "model/packages/package_stores.h"
#include "support/async.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>

namespace {

// Returned by reference so that registerInstance can write through it. The pointer does not own
// the provider; registering null makes instance() throw again.
AppGlobalProvider *&registeredProvider()
{
    static AppGlobalProvider *provider = nullptr;
    return provider;
}

AppGlobalProvider::ProfileSwitching &switching()
{
    static AppGlobalProvider::ProfileSwitching s;
    return s;
}

QCoro::Task<> rewritePackageSettings()
{
    PackageStores &stores = PackageStores::instance();
    auto map = co_await stores.packageSettings();
    co_await stores.savePackageSettings(std::move(map));
}

// The setting is taken by value: the coroutine shares ownership, so the record outlives the write
// even if the provider gets another one meanwhile.
QCoro::Task<> rememberActivePackage(std::shared_ptr<Setting> setting, qint64 packageId)
{
    co_await setting->setActivePackage(packageId);
}

}

AppGlobalProvider::AppGlobalProvider(QObject *parent)
    : QObject(parent)
{
}

AppGlobalProvider &AppGlobalProvider::instance()
{
    if (!registeredProvider())
        throw StateError(QStringLiteral("AppGlobalProvider is not registered."));
    return *registeredProvider();
}

bool AppGlobalProvider::isRegistered()
{
    return registeredProvider() != nullptr;
}

void AppGlobalProvider::registerInstance(AppGlobalProvider *provider)
{
    registeredProvider() = provider;
}

bool AppGlobalProvider::hasProfileSwitching()
{
    return static_cast<bool>(switching().switchProfile);
}

void AppGlobalProvider::setProfileSwitching(ProfileSwitching s)
{
    switching() = std::move(s);
}

void AppGlobalProvider::init(std::shared_ptr<Package> newPackage, std::shared_ptr<PackageSetting> newPackageSetting,
                             std::optional<User> newActiveProfile, std::shared_ptr<Setting> newSetting,
                             std::optional<Center> newCenter, QList<User> newProfiles)
{
    setting = std::move(newSetting);
    // Copied before the next line moves the value away; in the other order user would take a
    // moved-from profile.
    user = newActiveProfile;
    activeProfile = std::move(newActiveProfile);
    profiles = std::move(newProfiles);
    package = std::move(newPackage);
    packageSetting = std::move(newPackageSetting);
    center = std::move(newCenter);
    emit changed();
}

AppGlobalProvider &AppGlobalProvider::setUser(const User &profile)
{
    user = profile;
    activeProfile = profile;
    // Matching goes by localUserId. With ids 1 and 2 in the list, a profile with id 2 overwrites
    // the second entry, and one with id 3 becomes the third.
    bool replaced = false;
    for (User &entry : profiles) {
        if (entry.localUserId == profile.localUserId) {
            entry = profile;
            replaced = true;
            break;
        }
    }
    if (!replaced)
        profiles.append(profile);
    emit changed();
    return *this;
}

QCoro::Task<> AppGlobalProvider::switchUser(User profile)
{
    // A copy, so all steps of this switch use the same functions even if setProfileSwitching is
    // called while it waits.
    const ProfileSwitching s = switching();
    if (!s.switchProfile || !s.getProfiles)
        throw StateError(QStringLiteral("Profile switching is not available."));
    // A failure here leaves the coroutine before any field has changed.
    co_await s.switchProfile(profile);
    isFirstLaunch = false;
    profiles = co_await s.getProfiles();
    const User *found = nullptr;
    // The freshly read entry becomes active, not the caller's copy, which may be older than the
    // stored one.
    for (const User &entry : profiles) {
        if (entry.localUserId == profile.localUserId) {
            found = &entry;
            break;
        }
    }
    if (!found) {
        // The first-launch flag and the profile list are already new at this point, so listeners
        // are told before the failure is thrown.
        emit changed();
        throw StateError(QStringLiteral("The local user profile does not exist."));
    }
    activeProfile = *found;
    user = *found;
    emit changed();
    // These two steps are optional, and they run after the new profile is in place and announced.
    if (s.rescheduleReminders)
        co_await s.rescheduleReminders();
    if (s.refreshRuntime)
        co_await s.refreshRuntime();
}

QCoro::Task<> AppGlobalProvider::setPackage(std::shared_ptr<Package> newPackage,
                                            std::shared_ptr<PackageSetting> newPackageSetting)
{
    package = std::move(newPackage);
    packageSetting = std::move(newPackageSetting);
    emit changed();
    // Not awaited, so the caller goes on without the result of either write. A null package is
    // accepted; then there is no id to remember.
    spawn(rewritePackageSettings());
    if (setting && package)
        spawn(rememberActivePackage(setting, package->id));
    co_return;
}

ExamContent AppGlobalProvider::examContent() const
{
    if (!package)
        throw StateError(QStringLiteral("No package is active."));
    const auto contents = package->orderedExamContents();
    if (contents.empty())
        throw StateError(QStringLiteral("The active package has no exam content."));
    return contents.front();
}

qint64 AppGlobalProvider::examContentId() const
{
    return examContent().id;
}

void AppGlobalProvider::setFirstLaunch(std::optional<bool> value)
{
    isFirstLaunch = value;
    emit changed();
}
