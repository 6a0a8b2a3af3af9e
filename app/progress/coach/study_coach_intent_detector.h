#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

enum class StudyCoachIntentType {
    studyToday,
    weakTopics,
    failedQuestions,
    explainQuestion,
    bookmarks,
    studyPlan,
    readiness,
    subjectRevision,
    topicPractice,
    performanceSummary,
    greeting,
    help,
    unknown,
};

// "studyToday", ...
QString studyCoachIntentName(StudyCoachIntentType type);

// What the learner asked for, with the installed subject and topic named in the text (spelled as
// the content lists them).
struct StudyCoachIntent
{
    StudyCoachIntentType type = StudyCoachIntentType::unknown;
    std::optional<QString> subjectName;
    std::optional<QString> topicName;
};

// Maps a typed question to an intent by keyword lists, ignoring case and punctuation. Stateless.
class StudyCoachIntentDetector
{
public:
    StudyCoachIntent detect(const QString &text, const QStringList &subjectNames, const QStringList &topicNames) const;

    // Lower case; every character but a-z, digits and white space becomes a blank; runs of white
    // space become one blank; trimmed.
    static QString normalize(const QString &text);
};
