#pragma once

#include <functional>

class HomeDashboardController;

// The home dashboard's announcements: after each full load of the dashboard that succeeded, the
// main server is asked for newer announcements (no loading flag and no message; nothing without a
// configured main server), and once that request succeeded the dashboard counts the unread ones
// again.
namespace DashboardAnnouncements {

// Asks for the announcements; calls done only when the request succeeded.
using Fetch = std::function<void(std::function<void()> done)>;

// Follows the dashboard for as long as it lives. fetch: the main server's request
// (RetrieveNotifications) unless a test gives its own.
void follow(HomeDashboardController *dashboard, Fetch fetch = {});

}
