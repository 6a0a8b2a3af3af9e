#pragma once

#include <QString>
#include <qcoro/qcorofwd.h>

#include <map>
#include <vector>

class PrefBox;
class ReminderDto;

// The active learner's options: the score prediction switch, the rating prompt refusal and the
// practice reminders. Each fails with StateError when no learner is active.
class LearnerOptionPrefs
{
public:
    using Reminders = std::map<QString, std::vector<ReminderDto>>;

    explicit LearnerOptionPrefs(PrefBox &box);

    QCoro::Task<bool> showScorePrediction();
    QCoro::Task<void> setScorePrediction(bool show);
    QCoro::Task<bool> disallowAppRatingPrompt();
    QCoro::Task<void> setDisallowAppRatingPrompt(bool disallow);
    // Unreadable stored reminders are reported and read as none.
    QCoro::Task<Reminders> reminders();
    QCoro::Task<void> setReminders(Reminders reminders);

private:
    QCoro::Task<bool> flag(QString name);
    QCoro::Task<void> setFlag(QString name, bool value);

    PrefBox &_box;
};
