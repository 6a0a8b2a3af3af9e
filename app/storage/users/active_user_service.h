#pragma once

#include "support/replaceable.h"

#include <QString>
#include <qcoro/qcorofwd.h>

#include <optional>

// Where the lasting copy of the active profile id is kept (the preference key "active_user_id").
// The preference store implements it; the start-up hands it to ActiveUserService::initialize.
class ActiveUserIdStore
{
public:
    virtual ~ActiveUserIdStore() = default;
    // The stored id, or none. A failure of the store is thrown unchanged.
    virtual QCoro::Task<std::optional<QString>> activeUserId() = 0;
};

// The in-memory id of the active local profile. Every store of the user database reads it when
// an operation starts; everything here runs on the UI thread.
class ActiveUserService : public Replaceable<ActiveUserService>
{
public:
    // Loads the id from the preference store (also when none is stored). On a failure of the
    // store the id stays as it was and the failure is passed on.
    QCoro::Task<void> initialize(ActiveUserIdStore &store);

    // The id when present and not empty; otherwise a StateError "No active user is available.".
    QString requiredLocalUserId() const;

    const std::optional<QString> &localUserId() const { return _localUserId; }
    // Set by profile activation and by the user database's upgrade.
    void setLocalUserId(std::optional<QString> id) { _localUserId = std::move(id); }

private:
    friend Replaceable<ActiveUserService>;
    static ActiveUserService &processDefault();

    ActiveUserService() = default;
    std::optional<QString> _localUserId;
};
