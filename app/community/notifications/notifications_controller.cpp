/*
 * Fetches the announcements and splits each into a row for the view and a list of actions kept
 * here. The view gets only the button labels; a press comes back as two positions, which runAction
 * looks up in the kept lists. Rows and action lists must therefore stay in the same order and be
 * replaced together.
 */
#include "notifications_controller.h"

#include "core/lists/row_list_model.h"
#include "core/network/network_request.h"
#include "retrieve_notifications.h"
#include "model/json/json_fields.h"
#include "model/practice/app_notification.h"
#include "support/async.h"
#include "support/errors.h"

#include <QVariantList>
#include <qcoro/qcorotask.h>

NotificationsController::NotificationsController(QObject *parent)
    : PageController(parent)
    , _model(new RowListModel({ "title", "message", "createdAt", "buttons" }, this))
{
}

QCoro::Task<> NotificationsController::loadPage()
{
    // The page's loading flag follows the whole load.
    QCoro::Task<ServerResult<std::vector<AppNotification>>> request = RetrieveNotifications::run(this);
    const ServerResult<std::vector<AppNotification>> result = co_await std::move(request);
    // Thrown before anything is replaced, so a failed reload does not touch the earlier rows and
    // their buttons.
    if (!result.ok())
        throw AppError(failureText);
    QList<QVariantMap> rows;
    QList<QList<NotificationAction>> buttons;
    for (const AppNotification &item : result.response->data.value_or(std::vector<AppNotification>())) {
        const QList<NotificationAction> actions = NotificationActions::getActionButtons(item.actions());
        QVariantList labels;
        for (const NotificationAction &action : actions)
            labels.append(QVariantMap { { QStringLiteral("label"), action.label } });
        rows.append({ { QStringLiteral("title"), item.title },
                      { QStringLiteral("message"), item.message },
                      { QStringLiteral("createdAt"), item.created_at.value_or(QString()) },
                      { QStringLiteral("buttons"), labels } });
        // Added even when empty, to keep positions equal: if only the second announcement has a
        // button, runAction(1, 0) must find it.
        buttons.append(actions);
    }
    _buttons = std::move(buttons);
    _model->setRows(std::move(rows));
}

void NotificationsController::runAction(int row, int buttonIndex)
{
    // Positions that match no current button are ignored.
    if (row < 0 || row >= _buttons.size() || buttonIndex < 0 || buttonIndex >= _buttons.at(row).size())
        return;
    NotificationActions::run(_buttons.at(row).at(buttonIndex));
}
