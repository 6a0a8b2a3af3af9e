#pragma once

#include <qcoro/qcorofwd.h>

// Hands the active learner's stored reminder times to the reminder scheduler (replacing the
// times planned before, of this or another learner). Run after a save on the reminders page, after
// each profile switch and once after start-up.
class HandlePracticeReminder
{
public:
    QCoro::Task<void> scheduleWeeklyReminder(bool requestPermission = true) const;
};
