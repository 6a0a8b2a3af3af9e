#include "progress_install.h"

#include "core/init/initial_setup.h"
#include "core/users/user_profile_service.h"
#include "reminders/handle_practice_reminder.h"

#include <qcoro/qcorotask.h>

namespace {

QCoro::Task<void> planReminders(bool requestPermission)
{
    const HandlePracticeReminder handle;
    co_await handle.scheduleWeeklyReminder(requestPermission);
}

}

void installProgress()
{
    // Practice reminders: planned again after each profile switch and once after start-up.
    UserProfileService::install([] { return planReminders(false); });
    InitialSetup::addBackgroundTask([] { return planReminders(false); });
}
