#pragma once

#include "model/learner/user.h"
#include "support/replaceable.h"

#include <QList>
#include <qcoro/qcorofwd.h>

// What a profile switch of the app state (AppState::switchUser) needs of the profile service and
// of the services that follow the learner. The profile service installs its own at start-up
// (UserProfileService::install); tests install fakes.
class ProfileSwitching : public Replaceable<ProfileSwitching>
{
    friend Replaceable<ProfileSwitching>;
    // What instance() gives while nothing is installed: fails with StateError.
    static ProfileSwitching &processDefault();

public:
    virtual ~ProfileSwitching() = default;

    // Activates the stored profile; fails when no stored profile has its id.
    virtual QCoro::Task<void> switchProfile(User user) = 0;
    // The stored profiles.
    virtual QCoro::Task<QList<User>> getProfiles() = 0;
    // Plans the new learner's weekly practice reminders again, without asking for permission.
    virtual QCoro::Task<void> rescheduleReminders() = 0;
    // Resets the shell and the home dashboard for the new learner.
    virtual QCoro::Task<void> refreshRuntime() = 0;
};
