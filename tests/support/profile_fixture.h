#pragma once

// Local profiles in a temporary data folder, for the profile pages' tests (header only: the
// tests that include it link the app core). While it lives: a fresh preference box, a standing
// clock, the base profile made by the start-up and active, and an app-wide state that holds it,
// installed as App.appState, with the real profile switch installed.

#include "app_root.h"
#include "await_task.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/state/profile_switching.h"
#include "core/users/user_profile_service.h"
#include "fake_time.h"
#include "qml_view.h"
#include "storage/boxes/box_store.h"
#include "storage/boxes/record_adapters.h"
#include "storage/prefs/pref_service.h"
#include "storage/storage_install.h"
#include "storage/users/active_user_service.h"
#include "test_wait.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QTemporaryDir>

#include <memory>

class ProfileFixture
{
public:
    ProfileFixture()
    {
        _store.init(_dir.path());
        BoxStore::setInstance(&_store);
        PrefService::setInstance(&_prefs);
        installStorage();
        awaitTask(_prefs.init());
        ActiveUserService::instance().setLocalUserId(std::nullopt);
        UserProfileService::install();
        base = awaitTask(UserProfileService::instance().ensureDefaultProfile());
        appState.setting = awaitTask(_prefs.setting());
        refreshProvider();
        AppState::setInstance(&appState);
    }

    ~ProfileFixture()
    {
        // Lets the writes a test left under way reach the box before it goes.
        waitPostedEvents();
        AppState::setInstance(nullptr);
        ProfileSwitching::setInstance(nullptr);
        PackageStores::setInstance(nullptr);
        PrefService::setInstance(nullptr);
        BoxStore::setInstance(nullptr);
    }

    ProfileFixture(const ProfileFixture &) = delete;
    ProfileFixture &operator=(const ProfileFixture &) = delete;

    // The app-wide state as the start-up fills it from what is stored.
    void refreshProvider()
    {
        const std::optional<User> active = awaitTask(UserProfileService::instance().getActiveProfile());
        appState.init(appState.package, appState.packageSetting, active, appState.setting, std::nullopt, stored());
    }

    QList<User> stored() { return awaitTask(UserProfileService::instance().getProfiles()); }
    std::optional<User> storedProfile(const std::optional<QString> &localUserId)
    {
        for (const User &user : stored()) {
            if (user.localUserId == localUserId)
                return user;
        }
        return std::nullopt;
    }
    std::optional<QString> storedActiveId() { return awaitTask(_prefs.activeUserId()); }
    // The copy of the active profile under "user".
    std::shared_ptr<User> storedCopy() { return awaitTask(_prefs.getBox())->getRecord<User>(QStringLiteral("user")); }

    User create(const QString &name)
    {
        User user(name, QStringLiteral("0802"), name.toLower());
        return awaitTask(UserProfileService::instance().createProfile(user));
    }
    User update(const User &user) { return awaitTask(UserProfileService::instance().updateProfile(user)); }
    // Makes a stored profile the active one, as a switch would, and the app-wide state follow.
    void activate(const User &user)
    {
        awaitTask(UserProfileService::instance().switchProfile(user));
        refreshProvider();
    }

    // Takes the preference box away: it is closed and its folder moved aside, so every read and
    // write fails until restoreBoxFolder().
    void breakBoxFolder()
    {
        awaitTask(_store.closeBox(QStringLiteral("prefs")));
        QVERIFY(QDir().rename(_dir.path(), _dir.path() + QStringLiteral("-away")));
    }
    void restoreBoxFolder() { QVERIFY(QDir().rename(_dir.path() + QStringLiteral("-away"), _dir.path())); }

    FakeClock clock;
    AppState appState;
    User base { QString(), QString(), QString() };

private:
    QTemporaryDir _dir;
    BoxStore _store;
    PrefService _prefs;
};

// The first item named so below root, by the item tree (delegates of a Repeater included) and
// then by the object tree; nullptr when there is none.
inline QQuickItem *findItem(QQuickItem *root, const QString &objectName)
{
    if (!root)
        return nullptr;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == objectName)
            return child;
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    }
    return root->findChild<QQuickItem *>(objectName);
}

// Waits until the page stack of the root view has ended its transition.
inline bool stackSettled(QQuickItem *appRoot)
{
    QObject *stack = appRoot ? appRoot->findChild<QObject *>(QStringLiteral("appStack")) : nullptr;
    return stack && !stack->property("busy").toBool();
}

// The root view (openAppRoot) with "/about-page" as its first page.
inline std::unique_ptr<QmlView> openAppRootOnAboutPage()
{
    auto view = openAppRoot();
    if (view->root())
        Router::instance().push(QStringLiteral("/about-page"));
    return view;
}
