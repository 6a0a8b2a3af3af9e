/*
 * Holds the active profile id in memory, loaded by initialize() from the lasting store.
 */
#include "active_user_service.h"

#include "model/json/json_fields.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>

ActiveUserService &ActiveUserService::processDefault()
{
    static ActiveUserService service;
    return service;
}

QCoro::Task<> ActiveUserService::initialize(ActiveUserIdStore &store)
{
    // Awaited into a local, so a throw skips the assignment below.
    std::optional<QString> stored = co_await store.activeUserId();
    _localUserId = std::move(stored);
}

QString ActiveUserService::requiredLocalUserId() const
{
    // An empty id is refused like a missing one.
    if (!_localUserId || _localUserId->isEmpty())
        throw StateError(QStringLiteral("No active user is available."));
    return *_localUserId;
}
