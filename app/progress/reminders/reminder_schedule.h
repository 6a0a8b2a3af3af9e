#pragma once

#include "model/practice/reminder_dto.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <map>
#include <vector>

// The learner's weekly reminder schedule as stored: day key "1" (Monday) to "7" (Sunday) -> the
// reminders of that day, in the order they were added. The settings page shows the key "0" as the
// row of the times that every day holds; it is never stored. Other stored keys are kept as they are.
using ReminderMap = std::map<QString, std::vector<ReminderDto>>;

// The edits of the schedule, on a copy held by the settings page until it saves.
namespace ReminderSchedule {

// "all", "monday", ... "sunday" for "0" to "7"; empty for any other key.
QString dayWord(const QString &key);
// The row keys the page shows: "0" to "7".
QStringList rowKeys();

// Same local hour and minute.
bool sameTimeOfDay(const ReminderDto &a, const ReminderDto &b);
// "19:30"
QString timeText(const ReminderDto &reminder);

// The next day with that weekday counting today (key "0" counts as Sunday).
QDate nextOccurrence(int weekday, const QDate &today);
// Where the time dialog of a row starts: the row's next day at 00:00, the seconds of now kept.
QDateTime rowStart(const QString &key, const QDateTime &now);
// The reminder at the hour and minute of reminder (zero seconds) on the next day with weekday.
ReminderDto copyForWeekday(const ReminderDto &reminder, int weekday, const QDate &today);

// The reminders a row shows: the day's list, or for "0" those of Monday whose time of day every
// day "1" to "7" holds.
std::vector<ReminderDto> rowReminders(const ReminderMap &map, const QString &key);
// Every reminder of every stored key.
int count(const ReminderMap &map);

// Adds the reminder to the row; false (nothing added) when the row already shows that time of day.
// On the "0" row each day "1" to "7" gets its own copy unless it holds one with the same id.
bool add(ReminderMap &map, const QString &key, const ReminderDto &reminder, const QDate &today);
// Removes the row's reminder: from a day, every reminder with its id; from the "0" row, every
// reminder with its time of day from each day "1" to "7".
void remove(ReminderMap &map, const QString &key, const ReminderDto &reminder);

}
