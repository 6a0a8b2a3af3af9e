#pragma once

#include "model/practice/app_notification.h"

#include <qcoro/qcorofwd.h>

#include <optional>

// The push messages kept in the user database (table app_notification), shared by all local
// profiles: no operation needs an active learner. Keeps no state.
class AppNotificationDb
{
public:
    // Inserts one row; created_at is the record's own when set, else the current local time.
    QCoro::Task<void> create(const AppNotification &notification) const;
    // The row with the highest id, or none.
    QCoro::Task<std::optional<AppNotification>> last() const;
    // Rows never viewed (viewed_at IS NULL).
    QCoro::Task<qint64> unreadNotificationCount() const;
};
