#include "package_setting.h"

#include "model/json/json_fields.h"
#include "support/clock.h"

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
