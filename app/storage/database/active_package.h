#pragma once

#include "support/replaceable.h"

#include <QList>

#include <optional>

// The active content package as the stores see it: the ids of its exam contents, or none while
// no package is active. The app core's AppState installs its own source at start-up;
// until then the default answers none. Tests install their own.
class ActivePackage : public Replaceable<const ActivePackage>
{
    friend Replaceable<const ActivePackage>;
    // What instance() gives while nothing is installed.
    static const ActivePackage &processDefault();

public:
    virtual ~ActivePackage() = default;
    virtual std::optional<QList<int>> examContentIds() const = 0;
};
