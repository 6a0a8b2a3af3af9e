#pragma once

#include "study_plan_dashboard_state.h"

#include <qcoro/qcorofwd.h>

#include <optional>

// Turns the learner's plan settings into today's plan: at most four tasks, the due review count
// and the weakest topic. Reads everything afresh on each build (the weekday from the Clock);
// catches nothing, so a failing read fails the build.
class StudyPlanGenerator
{
public:
    QCoro::Task<StudyPlanDashboardState> build(std::optional<StudyPlanSettings> settings) const;
};
