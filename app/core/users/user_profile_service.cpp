/*
 * Keeps the learner profiles in the preferences and makes one of them the active learner. The
 * writing operations read the stored list, change or add a record and save the whole list again.
 * Start-up and switching both end in _activate, which also stores the active id and a copy of the
 * active record before it opens the user session. The two small classes at the top pass calls from
 * the database upgrade and the app state on to this service once install has registered them.
 */
#include "user_profile_service.h"

#include "core/state/profile_switching.h"
#include "core/users/user_switch_runtime_service.h"
#include "storage/prefs/pref_service.h"
#include "storage/users/active_user_service.h"
#include "storage/users/default_profile_provider.h"
#include "support/clock.h"
#include "support/random_source.h"

#include <QUuid>
#include <qcoro/qcorotask.h>

namespace {

// Lets the user database's upgrade make sure a default profile exists.
class ProfileServiceDefaults final : public DefaultProfileProvider
{
public:
    QCoro::Task<std::optional<QString>> ensureDefaultProfile() override
    {
        const User user = co_await UserProfileService::instance().ensureDefaultProfile();
        co_return user.localUserId;
    }
};

// The app state's profile switch: this service's, then the reminders and the shell.
class ProfileServiceSwitching final : public ProfileSwitching
{
public:
    // May be empty, in which case rescheduleReminders finishes without doing anything.
    std::function<QCoro::Task<>()> planReminders;

    QCoro::Task<> switchProfile(User user) override
    {
        return UserProfileService::instance().switchProfile(std::move(user));
    }
    QCoro::Task<QList<User>> getProfiles() override { return UserProfileService::instance().getProfiles(); }
    QCoro::Task<> rescheduleReminders() override
    {
        if (planReminders)
            co_await planReminders();
    }
    // The temporary can be gone before the returned task finishes, so refresh must not use members
    // of its object.
    QCoro::Task<> refreshRuntime() override { return UserSwitchRuntimeService().refresh(); }
};

QString requiredMessageForActivation()
{
    return QStringLiteral("A local user ID is required to activate a profile.");
}

QString missingProfileMessage()
{
    return QStringLiteral("The local user profile does not exist.");
}

}

UserProfileService &UserProfileService::processDefault()
{
    static UserProfileService service;
    return service;
}

void UserProfileService::install(std::function<QCoro::Task<>()> rescheduleReminders)
{
    // Static because setInstance is given a bare pointer: both objects have to outlive the call.
    static ProfileServiceDefaults defaults;
    DefaultProfileProvider::setInstance(&defaults);
    static ProfileServiceSwitching switching;
    // A repeated call reuses the same object and just replaces the callback.
    switching.planReminders = std::move(rescheduleReminders);
    ProfileSwitching::setInstance(&switching);
}

QString UserProfileService::newLocalUserId()
{
    RandomSource &random = RandomSource::instance();
    QByteArray bytes(16, Qt::Uninitialized);
    for (int half = 0; half < 2; ++half) {
        // Two 64-bit draws fill the 16 bytes, lowest byte first, so the same random numbers give
        // the same id on any machine.
        quint64 value = random.next64();
        for (int i = 0; i < 8; ++i) {
            bytes[half * 8 + i] = char(value & 0xff);
            value >>= 8;
        }
    }
    // Keeps the low four bits and sets the high four to 0100: 0xAB becomes 0x4B.
    bytes[6] = char((bytes[6] & 0x0f) | 0x40); // version 4
    // Sets the top two bits to 10, so 0xFF becomes 0xBF.
    bytes[8] = char((bytes[8] & 0x3f) | 0x80); // RFC 4122 variant
    return idPrefix + QUuid::fromRfc4122(bytes).toString(QUuid::WithoutBraces).toLower();
}

// Returns the list's own pointer, not a copy: changing the result changes the entry in that list,
// which _activate depends on.
std::shared_ptr<User> UserProfileService::_findProfile(const Profiles &profiles, const std::optional<QString> &id)
{
    // Two empty optionals compare equal, so without this check a missing id would match a profile
    // that has none.
    if (!id)
        return nullptr;
    for (const auto &profile : profiles) {
        if (profile->localUserId == id)
            return profile;
    }
    return nullptr;
}

// Fills in only what is missing, so an existing id and creation time survive. The base flag and
// the update time are overwritten each time.
void UserProfileService::_prepareProfile(User &user, bool isBaseUser)
{
    const QDateTime now = Clock::instance().now();
    if (!user.localUserId)
        user.localUserId = newLocalUserId();
    user.isBaseUser = isBaseUser;
    if (!user.createdAt)
        user.createdAt = now;
    user.updatedAt = now;
    if (!user.lastActiveAt)
        user.lastActiveAt = now;
}

// user must be an entry of profiles, since the times set on it are stored by saving that list.
// Both are taken by value so that they live on in the coroutine while it is suspended.
QCoro::Task<> UserProfileService::_activate(std::shared_ptr<User> user, Profiles profiles)
{
    // Checked before the first write, so a profile without an id leaves the stored state as it
    // was.
    if (!user->localUserId || user->localUserId->isEmpty())
        throw StateError(requiredMessageForActivation());
    const QString id = *user->localUserId;
    const QDateTime now = Clock::instance().now();
    user->lastActiveAt = now;
    user->updatedAt = now;

    PrefService &prefs = PrefService::instance();
    // The list goes first, so the active id saved next refers to a profile that is already stored.
    co_await prefs.saveUserProfiles(profiles);
    // The per-learner keys below are formed from the stored active id.
    co_await prefs.saveActiveUserId(id);
    // Runs at every activation of the base profile, not just the first.
    if (user->isBaseUser)
        co_await prefs.migrateLegacyUserPreferences(id);
    // A separate object, so that the stored active record and the list entry don't share one
    // instance.
    auto copy = std::make_shared<User>(*user);
    co_await prefs.saveUser(std::move(copy));
    // The id has to be set before the session starts, so that the session opens for the new
    // learner.
    ActiveUserService::instance().setLocalUserId(id);
    co_await prefs.startUserSession();
}

QCoro::Task<QList<User>> UserProfileService::getProfiles()
{
    const Profiles stored = co_await PrefService::instance().userProfiles();
    QList<User> profiles;
    // Callers get values, so editing them does not touch the stored records.
    for (const auto &profile : stored)
        profiles.append(*profile);
    co_return profiles;
}

QCoro::Task<std::optional<User>> UserProfileService::getActiveProfile()
{
    const Profiles stored = co_await PrefService::instance().userProfiles();
    const std::optional<QString> id = co_await PrefService::instance().activeUserId();
    if (const auto profile = _findProfile(stored, id))
        co_return User(*profile); // a copy: QCoro moves from an lvalue named in co_return
    co_return std::nullopt;
}

QCoro::Task<User> UserProfileService::ensureDefaultProfile()
{
    PrefService &prefs = PrefService::instance();
    Profiles profiles = co_await prefs.userProfiles();
    const std::optional<QString> activeId = co_await prefs.activeUserId();

    std::shared_ptr<User> profile;
    if (!profiles.empty()) {
        profile = _findProfile(profiles, activeId);
        // No stored active id, or one that matches no profile, falls back to the oldest profile.
        if (!profile)
            profile = profiles.front();
    } else {
        // A single user of a version without profiles keeps every detail, its server id included.
        const std::shared_ptr<User> single = co_await prefs.user();
        // Copied before it is prepared, so the object handed out by the preferences stays
        // unchanged.
        profile = single ? std::make_shared<User>(*single) : std::make_shared<User>(User::dummy());
        _prepareProfile(*profile, true);
        // Not saved here: _activate writes the list.
        profiles = { profile };
    }
    co_await _activate(profile, profiles);
    co_return User(*profile); // a copy: QCoro moves from an lvalue named in co_return
}

QCoro::Task<User> UserProfileService::createProfile(User user)
{
    Profiles profiles = co_await PrefService::instance().userProfiles();
    // The first profile ever stored becomes the base profile, later ones do not.
    _prepareProfile(user, profiles.empty());
    profiles.push_back(std::make_shared<User>(user));
    co_await PrefService::instance().saveUserProfiles(profiles);
    co_return user;
}

QCoro::Task<User> UserProfileService::updateProfile(User user)
{
    if (!user.localUserId || user.localUserId->isEmpty())
        throw InvalidArgumentError(QStringLiteral("A local user ID is required to update a profile."));
    PrefService &prefs = PrefService::instance();
    Profiles profiles = co_await prefs.userProfiles();
    auto it = std::find_if(profiles.begin(), profiles.end(),
                           [&user](const std::shared_ptr<User> &p) { return p->localUserId == user.localUserId; });
    if (it == profiles.end())
        throw StateError(missingProfileMessage());
    // Refers to the old record, so everything to be kept must be read from it before *it is
    // replaced below.
    const User &stored = **it;
    user.isBaseUser = stored.isBaseUser;
    // A copy made before the learner was registered keeps the server id stored since.
    if (!user.id)
        user.id = stored.id;
    user.createdAt = stored.createdAt;
    user.updatedAt = Clock::instance().now();
    if (!user.lastActiveAt)
        user.lastActiveAt = stored.lastActiveAt;
    *it = std::make_shared<User>(user);
    co_await prefs.saveUserProfiles(profiles);
    const std::optional<QString> activeId = co_await prefs.activeUserId();
    // Only the active profile has a second copy to refresh. Saving it for another profile would
    // put the wrong learner there.
    if (activeId == user.localUserId) {
        auto copy = std::make_shared<User>(user);
        co_await prefs.saveUser(std::move(copy));
    }
    co_return user;
}

QCoro::Task<> UserProfileService::switchProfile(User user)
{
    Profiles profiles = co_await PrefService::instance().userProfiles();
    // Only the local id of the argument counts: the stored record is activated, and other
    // differences in the argument are ignored.
    const auto stored = _findProfile(profiles, user.localUserId);
    if (!stored)
        throw StateError(missingProfileMessage());
    co_await _activate(stored, profiles);
}
