/*
 * Converts a weekly reminder between its stored pair of numbers, a local date-time and an id text.
 * fromDateTime derives weekday and time from the same date-time, while the constructor and
 * fromJson take the pair as given.
 */
#include "reminder_dto.h"

#include "model/json/json_fields.h"

ReminderDto::ReminderDto(qint64 weekday, qint64 time)
    : weekday(weekday)
    , time(time)
{
}

ReminderDto ReminderDto::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("ReminderDto"));
    return ReminderDto(r.required<qint64>("weekday"), r.required<qint64>("time"));
}

Json ReminderDto::toJson() const
{
    return JsonWriter().put("weekday", weekday).put("time", time).take();
}

ReminderDto ReminderDto::fromDateTime(const QDateTime &at)
{
    return ReminderDto(at.date().dayOfWeek(), at.toMSecsSinceEpoch());
}

QDateTime ReminderDto::dateTime() const
{
    return QDateTime::fromMSecsSinceEpoch(time);
}

QString ReminderDto::id() const
{
    const QTime clock = dateTime().time();
    // Reminders on the same weekday, hour and minute share an id, whatever their dates.
    return QStringLiteral("%1-%2-%3").arg(weekday).arg(clock.hour()).arg(clock.minute());
}

QDateTime ReminderDto::copyWithDay(const QDateTime &at, int day, std::optional<int> hour, std::optional<int> minute)
{
    const int h = hour.value_or(0);
    const int m = minute.value_or(0);
    QDateTime copy = at;
    // Counting from the first avoids an invalid date: day 31 in April gives 1 May.
    copy.setDate(QDate(at.date().year(), at.date().month(), 1).addDays(day - 1));
    if (h >= 0 && h < 24 && m >= 0 && m < 60) {
        copy.setTime(QTime(h, m, at.time().second(), at.time().msec()));
        return copy;
    }
    // QTime cannot hold such values, so the excess is added from midnight: 25:70 becomes 02:10 the
    // next day.
    copy.setTime(QTime(0, 0, at.time().second(), at.time().msec()));
    return copy.addSecs(qint64(h) * 3600 + qint64(m) * 60);
}

QString ReminderDto::toString() const
{
    return QStringLiteral("weekday = %1, time = %2 - %3")
        .arg(QString::number(weekday), QString::number(time),
             dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
}
