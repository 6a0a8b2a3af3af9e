/*
 * Reduces a moment to its local calendar date and derives the puzzle's id, number and answer index
 * from that date alone. All three therefore change together at local midnight.
 */
#include "daily_word_selector.h"

#include <stdexcept>

QString DailyWordSelector::dateKey(const QDate &date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString DailyWordSelector::dateKey(const QDateTime &localTime)
{
    return dateKey(localTime.toLocalTime().date());
}

QString DailyWordSelector::getPuzzleId(const QDateTime &localTime)
{
    return QStringLiteral("daily-") + dateKey(localTime);
}

qint64 DailyWordSelector::getPuzzleNumber(const QDateTime &localTime)
{
    // 1 January 2025 is 0 days from the epoch and gives 1; the day before it gives 0.
    return PuzzleEpoch.daysTo(localTime.toLocalTime().date()) + 1;
}

quint32 DailyWordSelector::stableHash(const QString &text)
{
    quint32 hash = 0x811c9dc5u;
    for (const QChar unit : text)
        hash = ((hash ^ unit.unicode()) * 16777619u) & 0x7fffffffu;
    return hash;
}

qint64 DailyWordSelector::selectAnswerIndex(qint64 answerCount, const QDateTime &localTime)
{
    if (answerCount <= 0)
        throw std::invalid_argument("The answer list cannot be empty.");
    const QString text = dateKey(localTime) + QLatin1Char(':') + SelectionSuffix;
    // The hash is never negative, so the index lies between 0 and answerCount - 1.
    return qint64(stableHash(text)) % answerCount;
}
