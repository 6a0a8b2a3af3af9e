/*
 * Reads and writes a centre's JSON through one field table, so both directions share keys.
 */
#include "center.h"

#include "model/json/record_json.h"

Center Center::fromJson(const Json &json)
{
    return readRecordFields<Center>(JsonReader(json, QStringLiteral("Center")));
}

Json Center::toJson() const
{
    return writeRecordFields(*this);
}
