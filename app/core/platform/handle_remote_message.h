#pragma once

#include <QString>
#include <qcoro/qcorofwd.h>

#include <optional>
#include <utility>
#include <vector>

// A push message as the handler reads it: an optional notification part (only logged) and the
// data map, in the order the keys arrived.
struct RemoteMessage
{
    std::optional<QString> notificationTitle;
    std::optional<QString> notificationBody;
    std::vector<std::pair<QString, QString>> data;

    std::optional<QString> value(const QString &key) const;
};

// Stores and shows a push message. There is no push-messaging service on this desktop platform,
// so nothing calls it here; a platform that has one behaves as below.
class HandleRemoteMessage
{
public:
    // Runs the start-up without background tasks, makes the notification service when needed,
    // and, when the message may be shown, stores it as an unread announcement ("unknown title" /
    // "empy body" when the data lacks them; the payload is the JSON text of the whole data map)
    // and shows it when showNotification is true.
    QCoro::Task<void> run(RemoteMessage message, bool showNotification = true);

    // Whether a message may be shown in an edition of this country: a message addressed to a
    // vendor (a "vendor" other than "undefined") is not shown; then its "country" (default
    // "Nigeria") must equal the edition's country, ignoring case. The edition code is left alone.
    static bool canDisplay(const RemoteMessage &message, const QString &editionCountry);
    // The JSON text of the data map, keys in their order.
    static QString payloadOf(const RemoteMessage &message);
};
