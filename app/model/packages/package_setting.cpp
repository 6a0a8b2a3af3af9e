#include "package_setting.h"

#include "support/clock.h"
#include "model/json/json_fields.h"

Json PackageSetting::toJson() const
{
    return JsonWriter().put("package_id", package_id).put("course_update_check_time", course_update_check_time).take();
}

QDateTime PackageSetting::courseUpdateCheckTime() const
{
    if (!course_update_check_time)
        return Clock::instance().now();
    return QDateTime::fromMSecsSinceEpoch(*course_update_check_time);
}
