#pragma once

#include "support/replaceable.h"

#include <QString>
#include <qcoro/qcorofwd.h>

#include <optional>

// The part of the app core's profile service that storage needs: make sure a default profile
// exists and is active. The app core installs its implementation at start-up.
class DefaultProfileProvider : public Replaceable<DefaultProfileProvider>
{
    friend Replaceable<DefaultProfileProvider>;
    // What instance() gives while nothing is installed.
    static DefaultProfileProvider &processDefault();

public:
    virtual ~DefaultProfileProvider() = default;

    // Ensures the default profile and activates it; gives its local user id (may be none or
    // empty). Failures are thrown unchanged.
    virtual QCoro::Task<std::optional<QString>> ensureDefaultProfile() = 0;

    // The installed provider, or nullptr while none is installed.
};
