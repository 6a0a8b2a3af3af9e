#pragma once

#include "reminder_schedule.h"
#include "support/replaceable.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <optional>
#include <vector>

class Timer;

// Reminds the learner of their weekly practice times while the program runs. It keeps one timer,
// armed for the next due time (and at most an hour ahead, so that a clock change or a sleeping
// machine is noticed), and shows one notification per time slot through LocalNotifications. A slot
// is due during its whole minute; one found more than half an hour late (the machine slept
// through it) is skipped. Time comes from Clock and the TimerFactory.
class PracticeReminderScheduler : public QObject, public Replaceable<PracticeReminderScheduler>
{
    Q_OBJECT
public:
    explicit PracticeReminderScheduler(QObject *parent = nullptr);

    // Replaces the planned times with those of the days "1" to "7" of the schedule.
    void setSchedule(const ReminderMap &schedule);
    void clear();

    // The next slot to notify, seen from now; none without times.
    std::optional<QDateTime> nextDue() const;
    bool isArmed() const;

    static constexpr qint64 maxWaitMs = 3600 * 1000;
    static constexpr qint64 lateLimitMs = 30 * 60 * 1000;

    // The notification of a slot.
    static QString title();
    static QString body(const QDateTime &slot);

signals:
    // After each notification (tests, logs).
    void reminded(const QDateTime &slot);

private:
    friend Replaceable<PracticeReminderScheduler>;
    static PracticeReminderScheduler &processDefault();

    struct Slot
    {
        int weekday;
        int hour;
        int minute;
    };
    std::optional<QDateTime> nextAfter(const QDateTime &now) const;
    void arm();
    void onTimeout();

    std::vector<Slot> _slots;
    QPointer<Timer> _timer;
    std::optional<QDateTime> _due;
    QDateTime _lastReminded;
};
