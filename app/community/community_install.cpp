#include "community_install.h"

#include "notifications/retrieve_notifications.h"
#include "core/home/home_dashboard_controller.h"
#include "core/init/app_settings.h"
#include "model/practice/app_notification.h"
#include "support/async.h"

#include <QUrl>
#include <qcoro/qcorotask.h>

#include <memory>

namespace {

// The dashboard's fetch after each load: no loading flag and no message; the callback runs only
// when the request succeeded. Without a configured main server nothing is asked.
void fetchAnnouncements(std::function<void()> done)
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

void installCommunity()
{
    HomeDashboardController::setAnnouncementFetcher(&fetchAnnouncements);
}
