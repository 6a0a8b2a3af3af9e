#pragma once

#include <QString>
#include <qcoro/qcorofwd.h>

#include <vector>

class AppNotification;
class QObject;
template <typename T>
struct ServerResult;

// Asks the main server for the announcements newer than the newest one stored on this device
// (POST "api/announcements/{lastId}", body `vendor`). Stores nothing; made on demand by each
// caller (the home dashboard after each load, the notifications page on each load).
class RetrieveNotifications
{
public:
    // The answer's announcements (none in `data` when it has none), or the client's failure
    // sentence. With an owner, the request ends with OwnerGone when the owner goes.
    static QCoro::Task<ServerResult<std::vector<AppNotification>>> run(const QObject *owner = nullptr);

    // The id of the newest stored announcement; 0 when none is stored or it cannot be read.
    static QCoro::Task<qint64> lastStoredId();
};
