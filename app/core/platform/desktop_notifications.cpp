/*
 * Sends notifications over D-Bus and matches the service's later signals to them. show makes an
 * asynchronous Notify call; the id in its reply becomes the key under which _shown keeps the
 * payload, while an error, or a bus that is not connected, leads to fallBack. When the service
 * reports a chosen notification, the id finds the payload again, the windows are raised and the
 * page is opened; its closing signal drops the entry. The fallback, raise and open steps are
 * functions that can be replaced, with defaults set in the constructor.
 */
#include "desktop_notifications.h"

#include "core/custom/custom_param.h"
#include "core/platform/local_notifications.h"
#include "core/util/message_service.h"
#include "core/core_log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QWindow>

DesktopNotifications::DesktopNotifications(QDBusConnection connection, QObject *parent)
    : QObject(parent)
    , _connection(std::move(connection))
    , _fallback(&DesktopNotifications::showInWindow)
    , _raise(&DesktopNotifications::raiseWindows)
    , _open([](const std::optional<QString> &payload) {
        LocalNotifications::instance().openNotificationPayload(payload);
    })
{
    if (_connection.isConnected()) {
        _connection.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                            SLOT(onActionInvoked(uint, QString)));
        _connection.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                            SLOT(onClosed(uint, uint)));
    }
}

void DesktopNotifications::show(const QString &title, const QString &body, const QString &payload)
{
    if (!_connection.isConnected()) {
        fallBack(title, body);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the
    // service decides).
    call << CustomParam::instance().appName() << uint(0) << QString() << title << body
         << QStringList { QStringLiteral("default"), QStringLiteral("Open") } << QVariantMap() << int(-1);
    // A service that does not answer within 5000 ms ends the call with an error, so the fallback
    // still shows the message. The lambda holds copies of the texts, because the references passed
    // to show may be gone when the reply comes.
    auto *watcher = new QDBusPendingCallWatcher(_connection.asyncCall(call, 5000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, title, body, payload] {
        const QDBusPendingReply<uint> reply = *watcher;
        watcher->deleteLater();
        if (reply.isError()) {
            qCInfo(lcCore).noquote() << "The desktop notification service did not take a notification:"
                                     << reply.error().message();
            fallBack(title, body);
            return;
        }
        _shown.insert(reply.value(), payload);
        emit delivered(reply.value());
    });
}

void DesktopNotifications::fallBack(const QString &title, const QString &body)
{
    if (_fallback)
        _fallback(title, body);
    emit fellBack();
}

void DesktopNotifications::onActionInvoked(uint id, const QString &action)
{
    const auto shown = _shown.constFind(id);
    if (shown == _shown.constEnd())
        return; // another program's notification
    Q_UNUSED(action);
    // A copy, since _raise and _open run foreign code that may change _shown and so invalidate the
    // iterator.
    const QString payload = *shown;
    if (_raise)
        _raise();
    if (_open)
        _open(payload.isEmpty() ? std::nullopt : std::optional<QString>(payload));
}

void DesktopNotifications::onClosed(uint id, uint)
{
    _shown.remove(id);
}

void DesktopNotifications::raiseWindows()
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        // Popups, tool tips and hidden windows are left alone; a minimized window is accepted
        // whatever isVisible says, and restored before it is raised.
        if (window->type() != Qt::Window || (!window->isVisible() && window->visibility() != QWindow::Minimized))
            continue;
        if (window->visibility() == QWindow::Minimized)
            window->showNormal();
        window->raise();
        window->requestActivate();
    }
}

void DesktopNotifications::showInWindow(const QString &title, const QString &body)
{
    Q_UNUSED(title);
    // The learner may not be looking at the window when a reminder comes: it stays until dismissed.
    MessageService::instance().showGlobalUntilDismissed(body);
}
