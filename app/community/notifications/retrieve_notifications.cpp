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
        qCWarning(lcCommunity) << "newest stored announcement not readable:" << error.what();
    }
    co_return 0;
}

QCoro::Task<> RetrieveNotifications::run(Callback callback, LoadingCallback isLoading, FailCallback onFail,
                                         const QObject *owner)
{
    const QPointer<const QObject> guard(owner);
    const qint64 lastId = co_await lastStoredId();
    if (owner && !guard)
        throw OwnerGone();
    const QString url = Url::url(Url::announcements(), { { QStringLiteral("lastId"), QVariant(lastId) } });
    Json params = Json::object();
    params["vendor"] = PartnerParams::instance().partnerCode().toStdString();

    if (isLoading)
        isLoading(true);
    QCoro::Task<ServerResult<std::vector<AppNotification>>> request =
        NetworkRequest::postFor<std::vector<AppNotification>>(url, std::move(params), NetworkRequest::defaultTimeout,
                                                              owner);
    const ServerResult<std::vector<AppNotification>> result = co_await std::move(request);
    // A list the callback cannot take fails as an answer that cannot be read.
    const std::optional<QString> failure =
        NetworkRequest::failureOf(result, [&](const BaseResponse<std::vector<AppNotification>> &response) {
            if (callback)
                callback(response.data.value_or(std::vector<AppNotification>()));
        });
    if (failure && onFail)
        onFail(*failure);
    if (isLoading)
        isLoading(false);
}
