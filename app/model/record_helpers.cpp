/*
 * Makes reference texts, formats times and rounds percentages.
 */
#include "record_helpers.h"

#include "support/clock.h"
#include "support/random_source.h"

#include <cmath>

QString generateReference()
{
    const qint64 millis = Clock::instance().now().toMSecsSinceEpoch();
    // The sum stays between 1000000000 and 1899999999, so the random part is always ten digits
    // long.
    const auto draw = 1000000000ULL + RandomSource::instance().nextBelow(900000000ULL);
    return QString::number(millis) + QString::number(draw);
}

QString currentDateTimeText(const std::optional<QDateTime> &at)
{
    const QDateTime time = at ? *at : Clock::instance().now();
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// One step of 0.05 is a twentieth: 0.43 becomes 8.6, then 9, then 0.45.
double roundToDecimal(double value)
{
    // std::round rounds halves away from zero.
    return std::round(value * 20.0) / 20.0;
}
