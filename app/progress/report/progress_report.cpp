/*
 * Works out a report's date bounds and turns its figures into text. The ReportText functions hold
 * the rounding and the wording, and the report's own labels call them, so that a figure reads the
 * same wherever it is shown. Figures with one decimal pass through round1() first, which lets the
 * sign and the digits come from the same rounded number.
 */
#include "progress_report.h"

#include <QLocale>

#include <cmath>

QDateTime ProgressReport::start() const
{
    return QDateTime(firstDay, QTime(0, 0, 0));
}

QDateTime ProgressReport::end() const
{
    return QDateTime(lastDay, QTime(23, 59, 59));
}

qint64 ProgressReport::dayCount() const
{
    // daysTo() counts the steps between two days, so one is added for the first day: Mar 1 to Mar
    // 7 is 6 + 1 = 7.
    return firstDay.daysTo(lastDay) + 1;
}

QString ProgressReport::dateLabel() const
{
    return ReportText::day(firstDay) + QStringLiteral(" - ") + ReportText::day(lastDay);
}

QString ProgressReport::studyTimeLabel() const
{
    return ReportText::studyTime(studySeconds);
}

namespace ReportText {

double round1(double x)
{
    // std::round rounds halves away from zero; a rounded zero never keeps its sign.
    const double rounded = std::round(x * 10.0) / 10.0;
    return rounded == 0.0 ? 0.0 : rounded;
}

QString oneDecimal(double x)
{
    return QString::number(round1(x), 'f', 1);
}

QString percent(double x)
{
    return oneDecimal(x) + QLatin1Char('%');
}

QString studyTime(qint64 seconds)
{
    // Rounding comes before the split into hours, so 3599 seconds become 60 minutes and read "1h",
    // not "60 min"; 29 seconds read "0 min".
    const qint64 minutes = std::llround(double(seconds) / 60.0);
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral(" min");
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    if (rest == 0)
        return QString::number(hours) + QLatin1Char('h');
    return QString::number(hours) + QStringLiteral("h ") + QString::number(rest) + QLatin1Char('m');
}

QString movement(double change)
{
    // The sign is chosen after rounding, so -0.04 reads "+0.0 pts". A negative number brings its
    // own minus.
    const double rounded = round1(change);
    return (rounded >= 0 ? QStringLiteral("+") : QString()) + QString::number(rounded, 'f', 1) + QStringLiteral(" pts");
}

// The change comes first and the value second; both are doubles, so a call with the two swapped
// still compiles.
QString valueWithMovement(double change, double value)
{
    const double rounded = round1(change);
    return oneDecimal(value) + QStringLiteral("% (") + (rounded >= 0 ? QStringLiteral("+") : QString())
        + QString::number(rounded, 'f', 1) + QStringLiteral(" pts)");
}

QString comparisonLine(qint64 questions, double accuracy)
{
    return QString::number(questions) + QStringLiteral(" qns  ") + QString::number(std::llround(accuracy))
        + QStringLiteral("% accuracy");
}

QString day(const QDate &date)
{
    // The C locale keeps the month names English whatever the user's locale is.
    return QLocale::c().toString(date, QStringLiteral("MMM d, yyyy"));
}

}
