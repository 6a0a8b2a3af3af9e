#pragma once

#include <QString>

#include <optional>

// The start-up's time-zone step: the current UTC offset, in whole minutes, mapped to a zone name
// of the fixed table and looked up in the time-zone database. Nothing keeps the result; an offset
// outside the table or a zone the database lacks is ignored.
class TimeZoneSetup
{
public:
    // The zone name of the table for this offset, or none.
    static std::optional<QString> zoneNameForOffset(int offsetMinutes);
    // The zone found for the offset when the database has it, else none.
    static std::optional<QString> setLocalTimezone(int offsetMinutes);
};
