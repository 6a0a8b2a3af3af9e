#pragma once

#include <qcoro/qcorofwd.h>

#include <memory>

class Package;

// Records when a package's subjects were last checked for updates.
class PackageSettingHandler
{
public:
    explicit PackageSettingHandler(std::shared_ptr<Package> package);

    // Stores now (milliseconds since the epoch) as the package's course_update_check_time and
    // waits for the write; does nothing when the package has no settings entry.
    QCoro::Task<void> recordCourseUpdateTime();

private:
    std::shared_ptr<Package> _package;
};
