/*
 * Shows notifications through one shared DesktopNotifications and turns a payload into a page.
 * simpleNotification hands its texts to the virtual present, which a replacement service can
 * override. On the way back, openNotificationPayload resolves the payload to a route with optional
 * dates, packs the dates into the page's argument and pushes the route on the router.
 */
#include "local_notifications.h"

#include "desktop_notifications.h"
#include "core/routes/router.h"
#include "model/page_args/progress_report_page_args.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <qcoro/qcorotask.h>

namespace {

// Set once processDefault has run; isMade reads it so that asking does not itself make the
// service.
bool g_made = false;

// Made at the first notification, on the session bus, for the rest of the run.
DesktopNotifications &desktopNotifications()
{
    // The application object is the parent and deletes it, so it must exist before the first
    // notification.
    static DesktopNotifications *notifications =
        new DesktopNotifications(QDBusConnection::sessionBus(), QCoreApplication::instance());
    return *notifications;
}

std::optional<QDate> dateOf(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString().trimmed();
    // Only the first ten characters count, so "2024-03-05T10:30:00" gives 5 March 2024. An
    // impossible date such as "2024-02-30" gives none.
    QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

}

LocalNotifications::~LocalNotifications() = default;

LocalNotifications &LocalNotifications::processDefault()
{
    static LocalNotifications notifications;
    g_made = true;
    return notifications;
}

bool LocalNotifications::isMade()
{
    return g_made || isInstalled();
}

QCoro::Task<> LocalNotifications::initialize(bool)
{
    co_return;
}

QCoro::Task<> LocalNotifications::simpleNotification(QString title, QString body, QString payload)
{
    present(title, body, payload);
    co_return;
}

void LocalNotifications::present(const QString &title, const QString &body, const QString &payload)
{
    desktopNotifications().show(title, body, payload);
}

NotificationTarget LocalNotifications::resolvePayload(const std::optional<QString> &payload)
{
    const NotificationTarget notifications { QStringLiteral("/notifications-page"), std::nullopt, std::nullopt };
    if (!payload)
        return notifications;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(payload->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return notifications;
    const QJsonObject object = document.object();
    // A missing "type", or one that is not a string, reads as an empty string here and so leads to
    // the notifications page.
    if (object.value(QStringLiteral("type")).toString() != QLatin1String("progress_report"))
        return notifications;
    return { QStringLiteral("/progress-report"), dateOf(object, QStringLiteral("start")),
             dateOf(object, QStringLiteral("end")) };
}

void LocalNotifications::openNotificationPayload(const std::optional<QString> &payload)
{
    Router &router = Router::instance();
    if (!router.isAttached())
        return;
    const NotificationTarget target = resolvePayload(payload);
    QVariant argument;
    // Only the progress report takes an argument; the notifications page is pushed with an invalid
    // QVariant.
    if (target.route == QLatin1String("/progress-report"))
        argument = progressReportArgumentFor(target.start, target.end);
    router.push(target.route, argument);
}

QVariant LocalNotifications::progressReportArgumentFor(std::optional<QDate> start, std::optional<QDate> end)
{
    ProgressReportPageArgs args;
    // A date that is absent leaves the field as ProgressReportPageArgs sets it; one that is given
    // becomes the first moment of that day in local time.
    if (start)
        args.start = start->startOfDay();
    if (end)
        args.end = end->startOfDay();
    return QVariant::fromValue(args);
}
