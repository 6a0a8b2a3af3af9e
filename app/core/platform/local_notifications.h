#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <qcoro/qcorofwd.h>

#include <functional>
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
// system): through the presenter that a higher layer installs (the desktop's notification
// service), else as the in-window "Notification" message. Opening the page of a tapped
// notification is real.
class LocalNotifications
{
public:
    static LocalNotifications &instance();
    static bool isMade();

    QCoro::Task<void> initialize(bool requestPermission = true);
    QCoro::Task<void> simpleNotification(QString title, QString body, QString payload = {});

    // Shows one notification with its payload (empty: none), which a tap on it opens through
    // openNotificationPayload; an empty presenter restores the in-window message.
    using Presenter = std::function<void(const QString &title, const QString &body, const QString &payload)>;
    static void setPresenter(Presenter presenter);

    // The page of a notification payload: a JSON object whose "type" is "progress_report" opens
    // the progress report with its "start" and "end" dates (a missing or unreadable one is none);
    // anything else (no payload, not JSON, another type) opens the notifications page.
    static NotificationTarget resolvePayload(const std::optional<QString> &payload);

    // Opens the page of the payload through the root navigator; nothing while no navigator is
    // attached.
    void openNotificationPayload(const std::optional<QString> &payload);

    // Makes the route argument of the progress report from its dates (installed by the progress
    // pages); while none is installed the report opens without dates.
    static void setProgressReportArgument(std::function<QVariant(std::optional<QDate>, std::optional<QDate>)> make);
    // The progress report's route argument for these dates; none while no maker is installed.
    static QVariant progressReportArgumentFor(std::optional<QDate> start, std::optional<QDate> end);

private:
    LocalNotifications() = default;
};
