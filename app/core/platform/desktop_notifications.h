#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>

// Shows notifications through the desktop's notification service (org.freedesktop.Notifications
// on the session bus); choosing a notification raises the program's window and opens the page of
// its payload (LocalNotifications::openNotificationPayload). Without a bus or a
// service, or when the service refuses, the fallback shows it instead (by default the in-window
// "Notification" message). Calls never block the UI thread.
class DesktopNotifications : public QObject
{
    Q_OBJECT
public:
    using Fallback = std::function<void(const QString &title, const QString &body)>;
    using Raise = std::function<void()>;
    // Opens the page of a chosen notification's payload (none: the notifications page).
    using Open = std::function<void(const std::optional<QString> &payload)>;

    static inline const QString kService = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

    explicit DesktopNotifications(QDBusConnection connection, QObject *parent = nullptr);

    void setFallback(Fallback fallback) { _fallback = std::move(fallback); }
    void setRaise(Raise raise) { _raise = std::move(raise); }
    void setOpen(Open open) { _open = std::move(open); }

    // Shows a notification; an empty payload is none.
    void show(const QString &title, const QString &body, const QString &payload = {});

    // Shows the program's windows and brings them to the front.
    static void raiseWindows();
    // The in-window message.
    static void showInWindow(const QString &title, const QString &body);

signals:
    // The service took the notification under this id.
    void delivered(uint id);
    // The fallback showed it.
    void fellBack();

private slots:
    void onActionInvoked(uint id, const QString &action);
    void onClosed(uint id, uint reason);

private:
    void fallBack(const QString &title, const QString &body);

    QDBusConnection _connection;
    Fallback _fallback;
    Raise _raise;
    Open _open;
    // The payload of each of our notifications still on screen, by the service's id.
    QHash<uint, QString> _shown;
};
