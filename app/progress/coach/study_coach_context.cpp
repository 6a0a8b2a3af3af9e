/*
 * Computes percentages, advice text and name lists from the stored fields of the study coach's
 * snapshot types.
 */
#include "study_coach_context.h"

double WeakTopicSummary::accuracy() const
{
    // Tested first to avoid dividing by zero; 3 correct of 4 attempts gives 75.0.
    return attempts == 0 ? 0.0 : double(correct) / double(attempts) * 100.0;
}

QString WeakTopicSummary::recommendedAction() const
{
    return QStringLiteral("Revise ") + topicName + QStringLiteral(", then answer 15 focused practice questions.");
}

double SubjectPerformanceSummary::accuracy() const
{
    return attempts == 0 ? 0.0 : double(correct) / double(attempts) * 100.0;
}

QStringList StudyCoachContext::subjectNames() const
{
    QStringList names;
    for (const StudyCoachLocalContent &content : localContents) {
        // Several entries carry the same subject name, one for the subject and one per topic, so
        // repeats are dropped by exact comparison.
        if (!names.contains(content.subjectName))
            names << content.subjectName;
    }
    return names;
}

QStringList StudyCoachContext::topicNames() const
{
    QStringList names;
    for (const StudyCoachLocalContent &content : localContents) {
        if (content.topicName && !names.contains(*content.topicName))
            names << *content.topicName;
    }
    return names;
}
