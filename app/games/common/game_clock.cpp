/*
 * Splits seconds into minutes and padded seconds; minutes have no upper limit, so 3600 reads
 * "60:00".
 */
#include "game_clock.h"

#include <algorithm>

QString gameClockText(int seconds)
{
    const int whole = std::max(0, seconds);
    return QString::number(whole / 60) + QLatin1Char(':')
        + QStringLiteral("%1").arg(whole % 60, 2, 10, QLatin1Char('0'));
}
