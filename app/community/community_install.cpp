#include "community_install.h"

#include "guidance/guidance_pages.h"
#include "notifications/retrieve_notifications.h"
#include "core/home/home_dashboard_controller.h"
#include "core/home/side_drawer_menu.h"
#include "core/home/study_destinations.h"
#include "core/init/app_settings.h"
#include "model/practice/app_notification.h"
#include "model/server/thread.h"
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
    StudyDestinations::setTutorPage(QUrl(QStringLiteral("qrc:/BrightPath/Community/tutors/SelectTutorTypePage.qml")));
    StudyDestinations::setForumTab(QUrl(QStringLiteral("qrc:/BrightPath/Community/forum/ForumPageFragment.qml")));
    SideDrawerMenu::setOpener(QStringLiteral("SelectGcOptions"), [](qint64) { GuidancePages::openEntry(); });
}
