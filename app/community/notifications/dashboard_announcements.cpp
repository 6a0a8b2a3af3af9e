/*
 * Links the dashboard's loaded signal to a request for announcements, and that request's success
 * to a new unread count. The count runs only as the callback handed to the fetch, so it comes
 * after the answer.
 */
#include "dashboard_announcements.h"

#include "retrieve_notifications.h"
#include "core/home/home_dashboard_controller.h"
#include "core/init/app_settings.h"
#include "core/network/network_request.h"
#include "model/practice/app_notification.h"
#include "support/async.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

namespace {

// Calls done once the server has answered with its announcements.
QCoro::Task<> fetchThenTell(std::function<void()> done)
{
    QCoro::Task<ServerResult<std::vector<AppNotification>>> request = RetrieveNotifications::run();
    const ServerResult<std::vector<AppNotification>> result = co_await std::move(request);
    // A failed request ends here without a callback, so the count is left as it was.
    if (result.ok() && done)
        done();
}

void fetchFromMainServer(std::function<void()> done)
{
    if (!AppSettings::mainServerConfigured())
        return;
    spawn(fetchThenTell(std::move(done)));
}

}

void DashboardAnnouncements::follow(HomeDashboardController *dashboard, Fetch fetch)
{
    if (!dashboard)
        return;
    if (!fetch)
        fetch = &fetchFromMainServer;
    // The connection ends with the dashboard, but a request already under way can outlive it, so
    // the callback checks this pointer before using the dashboard.
    const QPointer<HomeDashboardController> guard(dashboard);
    QObject::connect(dashboard, &HomeDashboardController::loaded, dashboard, [guard, fetch] {
        fetch([guard] {
            if (guard)
                spawn(guard->loadNotificationCount());
        });
    });
}
