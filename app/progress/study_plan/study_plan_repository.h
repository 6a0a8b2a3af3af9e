#pragma once

#include "study_plan_settings.h"

#include <QString>
#include <qcoro/qcorofwd.h>

#include <optional>

// The active learner's plan settings, one user-scope cache row. Stateless.
class StudyPlanRepository
{
public:
    static QString cacheKey(); // "personalized_daily_study_plan_settings"

    // None without a row, or when the row is not a readable settings object (logged; the row stays
    // until the next save). A failing database fails the call.
    QCoro::Task<std::optional<StudyPlanSettings>> getSettings() const;
    // Inserts or replaces the row; completes when written.
    QCoro::Task<void> saveSettings(StudyPlanSettings settings) const;
};
