#include "dashboard_announcements.h"

#include "retrieve_notifications.h"
#include "core/home/home_dashboard_controller.h"
#include "core/init/app_settings.h"
#include "model/practice/app_notification.h"
#include "support/async.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

namespace {

void fetchFromMainServer(std::function<void()> done)
{
    if (!AppSettings::mainServerConfigured())
        return;
    RetrieveNotifications::Callback received = [done = std::move(done)](std::vector<AppNotification>) {
        if (done)
            done();
    };
    spawn(RetrieveNotifications::run(std::move(received)));
}

}

void DashboardAnnouncements::follow(HomeDashboardController *dashboard, Fetch fetch)
{
    if (!dashboard)
        return;
    if (!fetch)
        fetch = &fetchFromMainServer;
    const QPointer<HomeDashboardController> guard(dashboard);
    QObject::connect(dashboard, &HomeDashboardController::loaded, dashboard, [guard, fetch] {
        fetch([guard] {
            if (guard)
                spawn(guard->loadNotificationCount());
        });
    });
}
