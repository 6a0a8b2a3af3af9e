#include "local_notifications.h"

#include "core/routes/router.h"
#include "core/util/message_service.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <qcoro/qcorotask.h>

namespace {

bool g_made = false;

std::function<QVariant(std::optional<QDate>, std::optional<QDate>)> &progressReportArgument()
{
    static std::function<QVariant(std::optional<QDate>, std::optional<QDate>)> make;
    return make;
}

LocalNotifications::Presenter &presenter()
{
    static LocalNotifications::Presenter shown;
    return shown;
}

std::optional<QDate> dateOf(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString().trimmed();
    QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

}

LocalNotifications &LocalNotifications::instance()
{
    static LocalNotifications notifications;
    g_made = true;
    return notifications;
}

bool LocalNotifications::isMade()
{
    return g_made;
}

QCoro::Task<> LocalNotifications::initialize(bool)
{
    co_return;
}

QCoro::Task<> LocalNotifications::simpleNotification(QString title, QString body, QString payload)
{
    if (presenter())
        presenter()(title, body, payload);
    else
        MessageService::instance().showGlobal(body);
    co_return;
}

void LocalNotifications::setPresenter(Presenter shown)
{
    presenter() = std::move(shown);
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
    if (object.value(QStringLiteral("type")).toString() != QLatin1String("progress_report"))
        return notifications;
    return { QStringLiteral("/progress-report"), dateOf(object, QStringLiteral("start")),
             dateOf(object, QStringLiteral("end")) };
}

void LocalNotifications::openNotificationPayload(const std::optional<QString> &payload)
{
    Router *router = &Router::instance();
    if (!router || !router->isAttached())
        return;
    const NotificationTarget target = resolvePayload(payload);
    QVariant argument;
    if (target.route == QLatin1String("/progress-report") && progressReportArgument())
        argument = progressReportArgument()(target.start, target.end);
    router->push(target.route, argument);
}

QVariant LocalNotifications::progressReportArgumentFor(std::optional<QDate> start, std::optional<QDate> end)
{
    return progressReportArgument() ? progressReportArgument()(start, end) : QVariant();
}

void LocalNotifications::setProgressReportArgument(
    std::function<QVariant(std::optional<QDate>, std::optional<QDate>)> make)
{
    progressReportArgument() = std::move(make);
}
