#pragma once

#include "study_coach_context.h"

#include <vector>

// The readiness estimate and the order in which weak topics are recommended. Stateless.
class StudyCoachRecommendationService
{
public:
    // A weighted mean (0..100) of what the context knows: accuracy (0.5, with answers or saved
    // results), the share of installed topics that are not weak (0.2, with installed content; 0
    // when none of it is a topic), the streak at 20 a day up to 100 (0.15) and the subjects' mean
    // accuracy (0.15, with answers). 0 when nothing is included.
    double readinessScore(const StudyCoachContext &context) const;
    // At most limit of the context's weak topics: lowest accuracy first, then more wrong answers,
    // then the newer last wrong answer (none counts as the oldest).
    std::vector<WeakTopicSummary> weakTopics(const StudyCoachContext &context, int limit) const;
};
