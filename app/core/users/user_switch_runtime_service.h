#pragma once

#include <qcoro/qcorofwd.h>

// What follows a switch of profile: the desktop shell goes back to its first page and the home
// dashboard loads the new learner's figures. Stateless; made for each use.
class UserSwitchRuntimeService
{
public:
    QCoro::Task<void> refresh();
};
