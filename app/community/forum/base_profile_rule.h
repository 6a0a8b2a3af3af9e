#pragma once

#include <QString>

#include <optional>

class User;

// The rule of every forum write (favourite, reply, like, dislike, new thread): it goes ahead
// only for the registered base profile of this device, the one the main server knows by its id.
namespace BaseProfileRule {

inline const QString message = QStringLiteral("This action requires the registered base profile on this device.");

// True when the user exists, is the base profile and has a server id.
bool allows(const std::optional<User> &user);
// The rule for the app-wide user (AppState::user); false while no app-wide state exists.
bool allowsAppUser();

}
