#pragma once

#include <QString>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <vector>

class AppNotification;
class QObject;

// Asks the main server for the announcements newer than the newest one stored on this device
// (POST "api/announcements/{lastId}", body `vendor`). Stores nothing; made on demand by each
// caller (the home dashboard after each load, the notifications page on each load).
class RetrieveNotifications
{
public:
    using Callback = std::function<void(std::vector<AppNotification>)>;
    using LoadingCallback = std::function<void(bool)>;
    using FailCallback = std::function<void(const QString &)>;

    // callback: the answer's announcements (empty when it has none); isLoading: true when the
    // request starts, false when it has ended; onFail: the client's failure sentence. With an
    // owner, the request ends unanswered when the owner goes (nothing is called).
    static QCoro::Task<void> run(Callback callback, LoadingCallback isLoading = {}, FailCallback onFail = {},
                                 const QObject *owner = nullptr);

    // The id of the newest stored announcement; 0 when none is stored or it cannot be read.
    static QCoro::Task<qint64> lastStoredId();
};
