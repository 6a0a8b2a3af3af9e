/*
 * Flattens the weekly schedule into slots of weekday, hour and minute and keeps one single-shot
 * timer running towards the nearest. A new schedule and each timeout both end in arm(), which
 * drops the old timer, works out the next slot and starts again. _lastReminded links these rounds,
 * so that a handled slot is not chosen twice.
 */
#include "practice_reminder_scheduler.h"

#include "core/custom/custom_param.h"
#include "core/platform/local_notifications.h"
#include "progress/progress_log.h"
#include "support/async.h"
#include "support/clock.h"
#include "support/timers.h"

#include <QCoreApplication>
#include <qcoro/qcorotask.h>

#include <algorithm>

PracticeReminderScheduler &PracticeReminderScheduler::processDefault()
{
    static PracticeReminderScheduler *scheduler = [] {
        auto *made = new PracticeReminderScheduler();
        made->setParent(QCoreApplication::instance());
        return made;
    }();
    return *scheduler;
}

PracticeReminderScheduler::PracticeReminderScheduler(QObject *parent)
    : QObject(parent)
{
}

QString PracticeReminderScheduler::title()
{
    return CustomParam::instance().appName() + QStringLiteral(" practice reminder");
}

QString PracticeReminderScheduler::body(const QDateTime &slot)
{
    return QStringLiteral("It is ") + slot.time().toString(QStringLiteral("HH:mm"))
        + QStringLiteral(": time for your practice session.");
}

void PracticeReminderScheduler::setSchedule(const ReminderMap &schedule)
{
    _slots.clear();
    for (int day = 1; day <= 7; ++day) {
        const auto it = schedule.find(QString::number(day));
        if (it == schedule.end())
            continue;
        for (const ReminderDto &reminder : it->second) {
            const QTime time = reminder.dateTime().time();
            const Slot slot { day, time.hour(), time.minute() };
            // Seconds are already dropped here, so reminders at 19:30:00 and 19:30:45 on one day
            // make a single slot.
            const bool known = std::any_of(_slots.begin(), _slots.end(), [&](const Slot &s) {
                return s.weekday == slot.weekday && s.hour == slot.hour && s.minute == slot.minute;
            });
            if (!known)
                _slots.push_back(slot);
        }
    }
    // _lastReminded is kept across the change, so saving again within the minute of a notified
    // slot does not notify a second time.
    arm();
}

void PracticeReminderScheduler::clear()
{
    setSchedule({});
}

bool PracticeReminderScheduler::isArmed() const
{
    return _timer && _timer->isActive();
}

std::optional<QDateTime> PracticeReminderScheduler::nextDue() const
{
    return nextAfter(Clock::instance().now());
}

std::optional<QDateTime> PracticeReminderScheduler::nextAfter(const QDateTime &now) const
{
    if (_slots.empty())
        return std::nullopt;
    // A slot is due through its whole minute.
    const QDateTime minuteStart(now.date(), QTime(now.time().hour(), now.time().minute()));
    std::optional<QDateTime> best;
    // Offsets 0 to 7 make eight days: with a single slot on Monday at 08:00, a search on Monday at
    // 09:00 finds nothing at offset 0 and next Monday at offset 7.
    for (int ahead = 0; ahead <= 7; ++ahead) {
        const QDate day = now.date().addDays(ahead);
        for (const Slot &slot : _slots) {
            if (slot.weekday != day.dayOfWeek())
                continue;
            const QDateTime at(day, QTime(slot.hour, slot.minute));
            // Without the second test, a slot notified at 19:30:00 would be found due again and
            // again until 19:31.
            if (at < minuteStart || (_lastReminded.isValid() && at <= _lastReminded))
                continue;
            if (!best || at < *best)
                best = at;
        }
        if (best)
            break;
    }
    return best;
}

void PracticeReminderScheduler::arm()
{
    if (_timer) {
        _timer->stop();
        // Deletion is deferred because arm() also runs from this timer's own timeout signal, where
        // the sender must not be destroyed.
        _timer->deleteLater();
    }
    _timer = nullptr;
    _due = nextDue();
    if (!_due)
        return;
    _timer = TimerFactory::instance().createTimer(this);
    _timer->setSingleShot(true);
    connect(_timer, &Timer::timeout, this, &PracticeReminderScheduler::onTimeout);
    // A slot five hours away gives a wait of one hour, after which onTimeout() finds nothing due
    // and arms again. A slot whose minute has already begun gives a negative value, raised to 0.
    const qint64 wait = std::clamp<qint64>(Clock::instance().now().msecsTo(*_due), 0, maxWaitMs);
    _timer->start(std::chrono::milliseconds(wait));
}

void PracticeReminderScheduler::onTimeout()
{
    const QDateTime now = Clock::instance().now();
    // The test uses the slot remembered at arming, because nextDue() no longer returns one whose
    // minute has passed.
    if (_due && *_due <= now) {
        const QDateTime slot = *_due;
        _lastReminded = slot;
        // A 19:30 slot found at exactly 20:00:00 is still notified; a millisecond later it is
        // skipped.
        if (slot.msecsTo(now) <= lateLimitMs) {
            spawn(LocalNotifications::instance().simpleNotification(title(), body(slot)));
            emit reminded(slot);
        } else {
            qCInfo(lcProgress) << "A practice reminder was skipped: its time passed while the program was not running"
                               << slot;
        }
    }
    arm();
}
