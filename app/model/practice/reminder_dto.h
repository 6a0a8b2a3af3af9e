#pragma once

#include "model/json/json_types.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One weekly practice reminder, kept in the preferences.
class ReminderDto
{
public:
    ReminderDto(qint64 weekday, qint64 time);

    qint64 weekday; // 1 Monday to 7 Sunday
    qint64 time;    // milliseconds since the epoch of a local date-time holding the reminder's hour and minute

    static ReminderDto fromJson(const Json &json);
    Json toJson() const;

    // The reminder of a local date-time: its weekday and its milliseconds since the epoch.
    static ReminderDto fromDateTime(const QDateTime &at);
    // The local date-time of time.
    QDateTime dateTime() const;
    // weekday-hour-minute in plain decimals, e.g. "1-7-5" for Monday 07:05.
    QString id() const;
    // A copy of at with that day of the month and that hour and minute (0 when not given); year,
    // month, seconds and milliseconds stay. Days and times past the month's end roll over.
    static QDateTime copyWithDay(const QDateTime &at, int day, std::optional<int> hour = std::nullopt,
                                 std::optional<int> minute = std::nullopt);
    // "weekday = 1, time = 1710137100000 - 2024-03-11 07:05:00.000"
    QString toString() const;
};
