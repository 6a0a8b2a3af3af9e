#pragma once

#include "support/replaceable.h"

#include <qcoro/qcorofwd.h>

#include <optional>

class StudyPlanSettings;

// Where the set-up page reads and writes the active learner's plan settings: the repository's
// cache row by default; tests install their own.
class StudyPlanSettingsStore : public Replaceable<StudyPlanSettingsStore>
{
public:
    virtual ~StudyPlanSettingsStore() = default;

    virtual QCoro::Task<std::optional<StudyPlanSettings>> getSettings() = 0;
    virtual QCoro::Task<void> saveSettings(StudyPlanSettings settings) = 0;

    static StudyPlanSettingsStore &processDefault();
};
