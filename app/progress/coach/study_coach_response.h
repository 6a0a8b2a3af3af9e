#pragma once

#include <QString>
#include <QVariantMap>

#include <vector>

// What a suggestion card opens (the chat page decides the page).
enum class StudyCoachSuggestionType {
    openSubject,
    openTopic,
    startPractice,
    reviewFailedQuestions,
    viewBookmarks,
    takeMockExam,
    viewResults,
    continueStudyPlan,
};

QString studyCoachSuggestionTypeName(StudyCoachSuggestionType type);

// A card under a coach reply. The payload's keys are "examContentId", "courseId" and "topicId"
// with whole numbers; "examContentId" may be present without a value (an invalid QVariant).
struct StudyCoachSuggestion
{
    QString title;
    QString subtitle;
    StudyCoachSuggestionType type = StudyCoachSuggestionType::startPractice;
    QVariantMap payload;
};

// A coach reply: text in which "**" pairs mark bold spans, and its cards.
struct StudyCoachResponse
{
    QString text;
    std::vector<StudyCoachSuggestion> suggestions;
};
