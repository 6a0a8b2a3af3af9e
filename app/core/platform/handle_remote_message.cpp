/*
 * Takes a push message from its data map to the notification store and the screen. run prepares
 * the application first, then asks canDisplay; a message that is refused is neither stored nor
 * shown. The stored and the shown notification carry the same title, body and payload, the last
 * made by payloadOf.
 */
#include "handle_remote_message.h"

#include "core/core_log.h"
#include "core/init/initial_setup.h"
#include "core/partners/partner_params.h"
#include "core/platform/local_notifications.h"
#include "model/json/json_fields.h"
#include "storage/database/app_notification_db.h"
#include "support/async.h"

#include <QDebug>
#include <qcoro/qcorotask.h>

std::optional<QString> RemoteMessage::value(const QString &key) const
{
    // When a key occurs twice, the first entry wins.
    for (const auto &[k, v] : data) {
        if (k == key)
            return v;
    }
    return std::nullopt;
}

bool HandleRemoteMessage::canDisplay(const RemoteMessage &message, const QString &editionCountry)
{
    const auto vendor = message.value(QStringLiteral("vendor"));
    if (vendor && *vendor != QLatin1String("undefined"))
        return false;
    // Without a vendor and a country the message counts as one for "Nigeria", so an edition with
    // "nigeria" shows it and one with "Ghana" does not.
    const QString country = message.value(QStringLiteral("country")).value_or(QStringLiteral("Nigeria"));
    return country.toLower() == editionCountry.toLower();
}

QString HandleRemoteMessage::payloadOf(const RemoteMessage &message)
{
    Json object = Json::object();
    for (const auto &[key, value] : message.data)
        object[key.toStdString()] = value.toStdString();
    return QString::fromStdString(object.dump());
}

QCoro::Task<> HandleRemoteMessage::run(RemoteMessage message, bool showNotification)
{
    co_await InitialSetup().init(false);
    // Asked before instance() is called, because making the default service sets the flag that
    // isMade reads.
    if (!LocalNotifications::isMade())
        co_await LocalNotifications::instance().initialize(false);
    if (message.notificationTitle || message.notificationBody)
        qCDebug(lcCore).noquote() << "Push message:" << message.notificationTitle.value_or(QString())
                                  << message.notificationBody.value_or(QString());
    if (!canDisplay(message, PartnerParams::instance().country()))
        co_return;
    const QString title = message.value(QStringLiteral("message_title")).value_or(QStringLiteral("unknown title"));
    const QString body = message.value(QStringLiteral("message_body")).value_or(QStringLiteral("empy body"));
    AppNotification notification(title, body);
    notification.payload = payloadOf(message);
    // Not awaited, so showing the notification does not depend on the result of the store.
    spawn(AppNotificationDb().create(notification));
    if (showNotification)
        co_await LocalNotifications::instance().simpleNotification(title, body, *notification.payload);
}
