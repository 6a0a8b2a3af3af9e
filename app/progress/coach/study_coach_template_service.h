/*
 * Declares the study coach's replies, one method per kind of request, each handing back a complete
 * StudyCoachResponse by value. Replies that depend on the learner's data take a StudyCoachContext
 * and are const, so one instance can serve many requests. The greeting, help, explain and
 * no-attempts replies are static and need neither an instance nor a context.
 */
#pragma once

#include "study_coach_context.h"
#include "study_coach_recommendation_service.h"
#include "study_coach_response.h"

// Writes the coach's replies from a context. Stateless.
class StudyCoachTemplateService
{
public:
    StudyCoachResponse studyToday(const StudyCoachContext &context) const;
    StudyCoachResponse weakTopics(const StudyCoachContext &context) const;
    StudyCoachResponse failedQuestions(const StudyCoachContext &context) const;
    StudyCoachResponse bookmarks(const StudyCoachContext &context) const;
    StudyCoachResponse studyPlan(const StudyCoachContext &context) const;
    StudyCoachResponse readiness(const StudyCoachContext &context) const;
    // A caller with no subject to name passes std::nullopt.
    StudyCoachResponse subjectRevision(const StudyCoachContext &context,
                                       const std::optional<QString> &subjectName) const;
    StudyCoachResponse topicPractice(const StudyCoachContext &context, const std::optional<QString> &topicName) const;

    static StudyCoachResponse greeting();
    static StudyCoachResponse help();
    static StudyCoachResponse explain();
    static StudyCoachResponse noAttempts();

    // "Needs serious revision" ... "Excellent" for a rounded score.
    static QString readinessBand(int roundedScore);

private:
    StudyCoachRecommendationService _recommendations;
};
