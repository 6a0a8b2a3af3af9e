#pragma once

#include "community/common/record_list_model.h"

#include "notification_actions.h"

#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>


// The state of the notifications page ("/notifications-page"): the announcements fetched from
// the main server on every load, with their action buttons. Stores nothing and marks nothing as
// read. The page makes it; it loads once the page is complete and again on reload(). A request
// under way when the page goes is dropped unanswered.
class NotificationsController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    // Rows: title, message (HTML), createdAt (as received, "" when absent), buttons ([{label}]).
    Q_PROPERTY(RecordListModel *notifications READ notifications CONSTANT)

public:
    static inline const QString failureText = QStringLiteral("Notifications could not be retrieved. Check your connection.");

    explicit NotificationsController(QObject *parent = nullptr);

    bool loading() const { return _loading; }
    QString errorText() const { return _errorText; }
    RecordListModel *notifications() const { return _model; }

    // Loads the list again ("Refresh notifications", "Try again").
    Q_INVOKABLE void reload();
    // Runs the button at buttonIndex of the announcement at row.
    Q_INVOKABLE void runAction(int row, int buttonIndex);

    QCoro::Task<void> load();

    void classBegin() override {}
    void componentComplete() override { reload(); }

signals:
    void stateChanged();

private:
    void setLoading(bool loading);

    bool _loading = false;
    QString _errorText;
    RecordListModel *_model;
    QList<QList<NotificationAction>> _buttons;
};
