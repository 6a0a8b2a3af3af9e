/*
 * Reads and edits the weekly schedule through free functions on a map the caller owns. A day's row
 * is simply its stored list, while the "0" row is worked out from all seven days when read and
 * spread over them when changed. Time of day decides whether a row already shows a reminder; ids
 * decide what is removed from a single day.
 */
#include "reminder_schedule.h"

#include <algorithm>

namespace ReminderSchedule {

namespace {

const QStringList &words()
{
    // The position in this table is the day key, so changing the order would give the rows the
    // wrong names.
    static const QStringList table { QStringLiteral("all"),       QStringLiteral("monday"),   QStringLiteral("tuesday"),
                                     QStringLiteral("wednesday"), QStringLiteral("thursday"), QStringLiteral("friday"),
                                     QStringLiteral("saturday"),  QStringLiteral("sunday") };
    return table;
}

bool holdsTime(const std::vector<ReminderDto> &list, const ReminderDto &reminder)
{
    return std::any_of(list.begin(), list.end(), [&](const ReminderDto &r) { return sameTimeOfDay(r, reminder); });
}

const std::vector<ReminderDto> &listOf(const ReminderMap &map, const QString &key)
{
    // Gives the returned reference something lasting to point to for a missing key, without adding
    // an entry to the map.
    static const std::vector<ReminderDto> none;
    const auto it = map.find(key);
    return it == map.end() ? none : it->second;
}

}

QString dayWord(const QString &key)
{
    bool ok = false;
    const int index = key.toInt(&ok);
    // Comparing the number's text with the key turns away other spellings that toInt() accepts,
    // such as "07" or "+3".
    return ok && index >= 0 && index < words().size() && QString::number(index) == key ? words()[index] : QString();
}

QStringList rowKeys()
{
    return { QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
             QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7") };
}

bool sameTimeOfDay(const ReminderDto &a, const ReminderDto &b)
{
    const QTime x = a.dateTime().time();
    const QTime y = b.dateTime().time();
    return x.hour() == y.hour() && x.minute() == y.minute();
}

QString timeText(const ReminderDto &reminder)
{
    return reminder.dateTime().time().toString(QStringLiteral("HH:mm"));
}

QDate nextOccurrence(int weekday, const QDate &today)
{
    // The remainder can be negative in C++, hence the added 7: Monday (1) seen from Friday (5)
    // gives -4, then 3 days ahead. The same weekday gives 0, which is today.
    const int ahead = ((weekday - today.dayOfWeek()) % 7 + 7) % 7;
    return today.addDays(ahead);
}

QDateTime rowStart(const QString &key, const QDateTime &now)
{
    const QDate day = nextOccurrence(key.toInt(), now.date());
    const QDateTime at(day, now.time());
    return ReminderDto::copyWithDay(at, day.day());
}

ReminderDto copyForWeekday(const ReminderDto &reminder, int weekday, const QDate &today)
{
    const QTime time = reminder.dateTime().time();
    // When today is that weekday the copy is dated today, even if the time has already passed.
    const QDateTime at(nextOccurrence(weekday, today), QTime(time.hour(), time.minute(), 0));
    return ReminderDto(weekday, at.toMSecsSinceEpoch());
}

std::vector<ReminderDto> rowReminders(const ReminderMap &map, const QString &key)
{
    if (key != QLatin1String("0"))
        return listOf(map, key);
    std::vector<ReminderDto> universal;
    // Searching Monday is enough, since a time held by every day must be there too. The result
    // keeps Monday's order and Monday's reminders.
    for (const ReminderDto &reminder : listOf(map, QStringLiteral("1"))) {
        bool everyDay = true;
        for (int day = 2; day <= 7 && everyDay; ++day)
            everyDay = holdsTime(listOf(map, QString::number(day)), reminder);
        if (everyDay)
            universal.push_back(reminder);
    }
    return universal;
}

int count(const ReminderMap &map)
{
    int total = 0;
    for (const auto &[key, list] : map)
        total += int(list.size());
    return total;
}

bool add(ReminderMap &map, const QString &key, const ReminderDto &reminder, const QDate &today)
{
    std::vector<ReminderDto> shown = rowReminders(map, key);
    // A time held by only some of the days is not shown on the "0" row, so adding it there passes
    // this test and fills in the other days.
    if (holdsTime(shown, reminder))
        return false;
    shown.push_back(reminder);
    if (key != QLatin1String("0")) {
        map[key] = std::move(shown);
        return true;
    }
    for (int day = 1; day <= 7; ++day) {
        std::vector<ReminderDto> &list = map[QString::number(day)];
        // Goes through the times already shared as well as the new one; those a day holds under
        // the same id are left in place.
        for (const ReminderDto &each : shown) {
            const ReminderDto copy = copyForWeekday(each, day, today);
            const bool present =
                std::any_of(list.begin(), list.end(), [&](const ReminderDto &r) { return r.id() == copy.id(); });
            if (!present)
                list.push_back(copy);
        }
    }
    return true;
}

void remove(ReminderMap &map, const QString &key, const ReminderDto &reminder)
{
    if (key != QLatin1String("0")) {
        const auto it = map.find(key);
        if (it == map.end())
            return;
        const QString id = reminder.id();
        // The key stays in the map even when its list becomes empty.
        std::erase_if(it->second, [&](const ReminderDto &r) { return r.id() == id; });
        return;
    }
    for (int day = 1; day <= 7; ++day) {
        const auto it = map.find(QString::number(day));
        // Compares times because the reminder shown on the "0" row is Monday's, while the other
        // days hold copies of their own.
        if (it != map.end())
            std::erase_if(it->second, [&](const ReminderDto &r) { return sameTimeOfDay(r, reminder); });
    }
}

}
