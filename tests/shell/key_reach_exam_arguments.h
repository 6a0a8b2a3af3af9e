#pragma once

// The arguments of the exam-side routes for the every-page key test, built as the program builds
// them where it pushes those routes, over a small content bank made here.

#include <QString>
#include <QVariant>

#include <optional>

struct RouteEntry;

// The argument the route is opened with, or none when its type is not one of these builders'.
// The first call installs the content bank every exam content's reader reads from then on.
std::optional<QVariant> keyReachExamSideArgument(const RouteEntry &route);
