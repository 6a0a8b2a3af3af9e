#pragma once

#include "model/learner/user.h"
#include "support/errors.h"
#include "support/replaceable.h"

#include <QList>
#include <QString>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A caller passed a value that cannot be used.
class InvalidArgumentError : public AppError
{
public:
    using AppError::AppError;
};

// The local learner profiles of this device, kept in the preference box ("users", the active id
// under "active_user_id" and a copy of the active profile under "user"). Exactly one profile is
// active; its id scopes every learner-owned row and key. The service keeps no profile state of
// its own: every operation reads the stored list afresh. Profiles are never removed.
class UserProfileService : public Replaceable<UserProfileService>
{
    friend Replaceable<UserProfileService>;
    // What instance() gives while nothing is installed.
    static UserProfileService &processDefault();

public:
    static inline const QString idPrefix = QStringLiteral("usr_");

    // Wires the profile service into the services that need it: the user database's upgrade
    // (DefaultProfileProvider) and the app state's profile switch (ProfileSwitching). Called once by
    // the start-up; rescheduleReminders plans the new learner's reminders after a switch.
    static void install(std::function<QCoro::Task<void>()> rescheduleReminders = {});

    // The stored profiles in the order of creation; empty when none are stored.
    QCoro::Task<QList<User>> getProfiles();
    // The stored profile whose id is the stored active id; none when there is no such profile.
    QCoro::Task<std::optional<User>> getActiveProfile();
    // Start-up: makes sure a profile exists (turning a stored single user, or the placeholder
    // user, into the base profile) and activates the stored active one, or the first one.
    QCoro::Task<User> ensureDefaultProfile();
    // Prepares the record as a new profile and appends it; does not activate it.
    QCoro::Task<User> createProfile(User user);
    // Replaces the stored profile with the same local id, keeping its base flag and creation time.
    QCoro::Task<User> updateProfile(User user);
    // Activates the stored profile with the record's local id.
    QCoro::Task<void> switchProfile(User user);

    // "usr_" followed by a new version-4 UUID in lower-case canonical form (40 characters), from
    // the process random source.
    static QString newLocalUserId();

private:
    using Profiles = std::vector<std::shared_ptr<User>>;

    static void _prepareProfile(User &user, bool isBaseUser);
    // Stores the list, the active id and the active copy, then scopes the user database to it,
    // strictly in that order.
    QCoro::Task<void> _activate(std::shared_ptr<User> user, Profiles profiles);
    static std::shared_ptr<User> _findProfile(const Profiles &profiles, const std::optional<QString> &id);
};
