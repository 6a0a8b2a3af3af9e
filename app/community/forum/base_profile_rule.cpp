/*
 * Combines the user check with the installed check, which must precede AppState::instance() in the
 * condition.
 */
#include "base_profile_rule.h"

#include "core/state/app_state.h"
#include "model/learner/user.h"

bool BaseProfileRule::allows(const std::optional<User> &user)
{
    return user && user->isBaseUser && user->id.has_value();
}

bool BaseProfileRule::allowsAppUser()
{
    return AppState::isInstalled() && allows(AppState::instance().user);
}
