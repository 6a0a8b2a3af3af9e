#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Helpers the records use for references, stored times and rounded percentages. Time comes from
// Clock::instance() and chance from RandomSource::instance(), so tests can fix both.

// The current time in milliseconds since the epoch followed, without separator, by
// 1000000000 plus a random whole number below 900000000 (both in decimal).
QString generateReference();

// "yyyy-MM-dd HH:mm:ss" of the given time's own calendar fields (no time-zone conversion), or of
// the current local time when none is given.
QString currentDateTimeText(const std::optional<QDateTime> &at = std::nullopt);

// The value rounded to the nearest 0.05, halves away from zero.
double roundToDecimal(double value);
