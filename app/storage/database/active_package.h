#pragma once

#include <QList>

#include <optional>

// The active content package as the stores see it: the ids of its exam contents, or none while
// no package is active. The app core's AppGlobalProvider installs its own source at start-up;
// until then (and in tests) the settable default below answers.
class ActivePackage
{
public:
    virtual ~ActivePackage() = default;
    virtual std::optional<QList<int>> examContentIds() const = 0;

    static const ActivePackage &instance();
    // Installs a source (owned by the caller); nullptr restores the settable default.
    static void setInstance(const ActivePackage *source);
    // Sets what the default source answers (none: no active package).
    static void setDefaultExamContentIds(std::optional<QList<int>> ids);
};
