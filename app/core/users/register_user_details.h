#pragma once

#include "model/learner/user.h"

#include <qcoro/qcorofwd.h>

class AppState;

// Registers the base profile with the main server, once: a profile that is not the base profile,
// or already has a server id, sends nothing; nor does any profile while no main server is
// configured. Started without waiting; failures are silent and the next start tries again.
class RegisterUserDetails
{
public:
    static QCoro::Task<void> run(User user, const AppState &appState);
};
