#include "notifications_controller.h"

#include "community/common/record_list_model.h"
#include "retrieve_notifications.h"
#include "model/json/json_fields.h"
#include "model/practice/app_notification.h"
#include "support/async.h"
#include "support/errors.h"

#include <QVariantList>
#include <qcoro/qcorotask.h>

NotificationsController::NotificationsController(QObject *parent)
    : PageController(parent)
    , _model(new RecordListModel({ "title", "message", "createdAt", "buttons" }, this))
{
}

QCoro::Task<> NotificationsController::loadPage()
{
    RetrieveNotifications::Callback received = [this](std::vector<AppNotification> list) {
        QList<QVariantMap> rows;
        QList<QList<NotificationAction>> buttons;
        for (const AppNotification &item : list) {
            const QList<NotificationAction> actions = NotificationActions::getActionButtons(item.actions());
            QVariantList labels;
            for (const NotificationAction &action : actions)
                labels.append(QVariantMap { { QStringLiteral("label"), action.label } });
            rows.append({ { QStringLiteral("title"), item.title },
                          { QStringLiteral("message"), item.message },
                          { QStringLiteral("createdAt"), item.created_at.value_or(QString()) },
                          { QStringLiteral("buttons"), labels } });
            buttons.append(actions);
        }
        _buttons = std::move(buttons);
        _model->setRows(std::move(rows));
    };
    // The page's loading flag follows the whole load.
    RetrieveNotifications::LoadingCallback loading = [](bool) {};
    bool failed = false;
    RetrieveNotifications::FailCallback fail = [&failed](const QString &) { failed = true; };
    QCoro::Task<> request = RetrieveNotifications::run(std::move(received), std::move(loading), std::move(fail), this);
    co_await std::move(request);
    if (failed)
        throw AppError(failureText);
}

void NotificationsController::runAction(int row, int buttonIndex)
{
    if (row < 0 || row >= _buttons.size() || buttonIndex < 0 || buttonIndex >= _buttons.at(row).size())
        return;
    NotificationActions::run(_buttons.at(row).at(buttonIndex));
}
