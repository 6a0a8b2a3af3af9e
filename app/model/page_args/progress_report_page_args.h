#pragma once

#include <QDateTime>

#include <optional>

// "/progress-report": the range to report on; a missing start is seven days before the opening,
// a missing end is the opening itself.
struct ProgressReportPageArgs
{
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
};
