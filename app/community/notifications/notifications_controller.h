#pragma once

#include "core/lists/row_list_model.h"
#include "core/state/page_controller.h"

#include "notification_actions.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

// The state of the notifications page ("/notifications-page"): the announcements fetched from
// the main server on every load, with their action buttons. Stores nothing and marks nothing as
// read. The page makes it; it loads once the page is complete and again on retry() ("Refresh
// notifications", "Try again"). A request under way when the page goes is dropped unanswered.
class NotificationsController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    // Rows: title, message (HTML), createdAt (as received, "" when absent), buttons ([{label}]).
    Q_PROPERTY(RowListModel *notifications READ notifications CONSTANT)

public:
    static inline const QString failureText =
        QStringLiteral("Notifications could not be retrieved. Check your connection.");

    explicit NotificationsController(QObject *parent = nullptr);

    RowListModel *notifications() const { return _model; }

    // Runs the button at buttonIndex of the announcement at row.
    Q_INVOKABLE void runAction(int row, int buttonIndex);

protected:
    QCoro::Task<void> loadPage() override;
    QString errorTextFor(const std::exception_ptr &) const override { return failureText; }

private:
    RowListModel *_model;
    QList<QList<NotificationAction>> _buttons;
};
