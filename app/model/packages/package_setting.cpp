/*
 * Writes a package's settings and gives its last update check as a time.
 */
#include "package_setting.h"

#include "model/json/record_json.h"
#include "support/clock.h"

Json PackageSetting::toJson() const
{
    return writeRecordFields(*this);
}

QDateTime PackageSetting::courseUpdateCheckTime() const
{
    // Without a stored check each call returns the current time, so the result moves on between
    // calls.
    if (!course_update_check_time)
        return Clock::instance().now();
    return QDateTime::fromMSecsSinceEpoch(*course_update_check_time);
}
