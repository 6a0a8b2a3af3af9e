#pragma once

#include "support/replaceable.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <qcoro/qcorofwd.h>

#include <optional>

// Where a tapped notification leads: the progress report (with the dates of its payload) or the
// notifications page.
struct NotificationTarget
{
    QString route;
    std::optional<QDate> start;
    std::optional<QDate> end;

    bool operator==(const NotificationTarget &) const = default;
};

// Local notifications, shown at once while the program runs (nothing is scheduled with the
// system) through the desktop's notification service (DesktopNotifications, made at the first
// notification on the session bus), which falls back to the in-window message. Opening the page
// of a tapped notification is real. Tests replace the service to record what is shown.
class LocalNotifications : public Replaceable<LocalNotifications>
{
    friend Replaceable<LocalNotifications>;

public:
    virtual ~LocalNotifications();

    // Whether the service in force has been asked for once (installed, or made on first use).
    static bool isMade();

    QCoro::Task<void> initialize(bool requestPermission = true);
    QCoro::Task<void> simpleNotification(QString title, QString body, QString payload = {});

    // The page of a notification payload: a JSON object whose "type" is "progress_report" opens
    // the progress report with its "start" and "end" dates (a missing or unreadable one is none);
    // anything else (no payload, not JSON, another type) opens the notifications page.
    static NotificationTarget resolvePayload(const std::optional<QString> &payload);

    // Opens the page of the payload through the root navigator; nothing while no navigator is
    // attached.
    void openNotificationPayload(const std::optional<QString> &payload);

    // The progress report's route argument (ProgressReportPageArgs) for these dates.
    static QVariant progressReportArgumentFor(std::optional<QDate> start, std::optional<QDate> end);

protected:
    LocalNotifications() = default;

    // Shows one notification with its payload (empty: none), which a tap on it opens through
    // openNotificationPayload.
    virtual void present(const QString &title, const QString &body, const QString &payload);

private:
    static LocalNotifications &processDefault();
};
