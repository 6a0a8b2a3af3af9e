/*
 * Finds the newest announcement stored on the device and asks the server for what follows it. The
 * stored id must be known first, as it is part of the request's address.
 */
#include "retrieve_notifications.h"

#include "community/community_log.h"
#include "core/network/network_request.h"
#include "core/network/url.h"
#include "core/partners/partner_params.h"
#include "model/practice/app_notification.h"
#include "storage/database/app_notification_db.h"
#include "support/errors.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

QCoro::Task<qint64> RetrieveNotifications::lastStoredId()
{
    try {
        QCoro::Task<std::optional<AppNotification>> reading = AppNotificationDb().last();
        const std::optional<AppNotification> last = co_await std::move(reading);
        co_return last && last->id ? *last->id : 0;
    } catch (const std::exception &error) {
        // A storage error is only logged, so the request still goes out, with 0 as the last id.
        qCWarning(lcCommunity) << "newest stored announcement not readable:" << error.what();
    }
    co_return 0;
}

QCoro::Task<ServerResult<std::vector<AppNotification>>> RetrieveNotifications::run(const QObject *owner)
{
    const QPointer<const QObject> guard(owner);
    const qint64 lastId = co_await lastStoredId();
    // The owner may go while the stored id is being read, and its raw pointer must not reach the
    // request after that. Testing both pointers tells an owner that has gone from a call made
    // without one.
    if (owner && !guard)
        throw OwnerGone();
    const QString url = Url::url(Url::announcements(), { { QStringLiteral("lastId"), QVariant(lastId) } });
    Json params = Json::object();
    params["vendor"] = PartnerParams::instance().partnerCode().toStdString();
    QCoro::Task<ServerResult<std::vector<AppNotification>>> request =
        NetworkRequest::postFor<std::vector<AppNotification>>(url, std::move(params), NetworkRequest::defaultTimeout,
                                                              owner);
    co_return co_await std::move(request);
}
