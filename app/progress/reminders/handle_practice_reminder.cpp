#include "handle_practice_reminder.h"

#include "core/platform/local_notifications.h"
#include "practice_reminder_scheduler.h"
#include "storage/prefs/pref_service.h"

#include <qcoro/qcorotask.h>

QCoro::Task<> HandlePracticeReminder::scheduleWeeklyReminder(bool requestPermission) const
{
    co_await LocalNotifications::instance().initialize(requestPermission);
    // The old learner's times go first, so that a failing read plans nothing of theirs.
    PracticeReminderScheduler::instance().clear();
    const ReminderMap schedule = co_await PrefService::instance().reminders();
    PracticeReminderScheduler::instance().setSchedule(schedule);
}
