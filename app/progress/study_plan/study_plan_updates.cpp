#include "study_plan_updates.h"

StudyPlanUpdates &StudyPlanUpdates::processDefault()
{
    // Kept for the rest of the run.
    static StudyPlanUpdates *updates = new StudyPlanUpdates;
    return *updates;
}
