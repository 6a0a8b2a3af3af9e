/*
 * Splits a count of seconds or minutes into display parts and formats them as clock text or with
 * named units.
 */
#include "my_duration.h"

namespace {

// C++ division drops the fraction towards zero; this rounds down instead, so -1 by 60 gives -1 and
// not 0.
qint64 floorDiv(qint64 value, qint64 divisor)
{
    qint64 quotient = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0)))
        --quotient;
    return quotient;
}

QString twoDigits(qint64 value)
{
    // Pads only: a value of three digits, such as 100 hours, stays whole.
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

QString namedPart(qint64 value, const char *unit)
{
    if (value < 1)
        return QString();
    QString text = QString::number(value) + QLatin1String(unit);
    if (value >= 2)
        text += QLatin1Char('s');
    return text;
}

}

// 3725 gives 1 hour, then 125 / 60 = 2 minutes, and 5 seconds remain. Rounding down keeps minutes
// and seconds within 0 to 59 even for negative input: -1 becomes -1, 59, 59.
MyDuration MyDuration::secs(qint64 totalSeconds)
{
    MyDuration d;
    d.hours = floorDiv(totalSeconds, 3600);
    d.minutes = floorDiv(totalSeconds - 3600 * d.hours, 60);
    d.seconds = totalSeconds - 3600 * d.hours - 60 * d.minutes;
    return d;
}

MyDuration MyDuration::mins(qint64 totalMinutes)
{
    MyDuration d;
    d.hours = floorDiv(totalMinutes, 60);
    d.minutes = totalMinutes - 60 * d.hours;
    return d;
}

QString MyDuration::durationString() const
{
    return twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') + twoDigits(seconds);
}

QString MyDuration::durationStringNamed() const
{
    const QString text = (namedPart(hours, "hr") + QLatin1Char(' ') + namedPart(minutes, "min") + QLatin1Char(' ')
                          + namedPart(seconds, "sec"))
                             .trimmed();
    // Trimming removes only the outer spaces, so text is empty exactly when all three parts are
    // below 1.
    return text.isEmpty() ? QStringLiteral("0secs") : text;
}
