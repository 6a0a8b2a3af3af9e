/*
 * Turns a UTC offset in minutes into a zone name by exact match, then passes the name on only if
 * the time-zone database has it.
 */
#include "time_zone_setup.h"

#include <QTimeZone>

std::optional<QString> TimeZoneSetup::zoneNameForOffset(int offsetMinutes)
{
    // Only exact offsets match: 330 gives Asia/Kolkata, while 345 falls to the default and gives
    // none.
    switch (offsetMinutes) {
    case -480:
        return QStringLiteral("America/Los_Angeles");
    case -420:
        return QStringLiteral("America/Denver");
    case -360:
        return QStringLiteral("America/Chicago");
    case -300:
        return QStringLiteral("America/New_York");
    case 0:
        return QStringLiteral("UTC");
    case 60:
        return QStringLiteral("Africa/Lagos");
    case 120:
        return QStringLiteral("Africa/Johannesburg");
    case 180:
        return QStringLiteral("Africa/Nairobi");
    case 330:
        return QStringLiteral("Asia/Kolkata");
    default:
        return std::nullopt;
    }
}

std::optional<QString> TimeZoneSetup::setLocalTimezone(int offsetMinutes)
{
    const auto name = zoneNameForOffset(offsetMinutes);
    // The empty result is tested first, so name is dereferenced only when set.
    if (!name || !QTimeZone::isTimeZoneIdAvailable(name->toUtf8()))
        return std::nullopt;
    return name;
}
