#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One installed subject (no topic) or one topic of it.
struct StudyCoachLocalContent
{
    qint64 examContentId = 0;
    qint64 courseId = 0;
    QString subjectName;
    std::optional<qint64> topicId;
    std::optional<QString> topicName;
};

// One topic of the learner's answers with its tally.
struct WeakTopicSummary
{
    std::optional<qint64> examContentId; // none when the subject is not installed
    qint64 courseId = 0;
    qint64 topicId = 0;
    QString subjectName;
    QString topicName;
    int attempts = 0;
    int correct = 0;
    int wrong = 0;
    std::optional<QDateTime> lastWrongAt;

    // correct / attempts x 100; 0 without attempts.
    double accuracy() const;
    // "Revise <topic>, then answer 15 focused practice questions."
    QString recommendedAction() const;
};

// One subject of the learner's answers with its tally.
struct SubjectPerformanceSummary
{
    QString subjectName;
    int attempts = 0;
    int correct = 0;
    int wrong = 0;

    double accuracy() const;
};

// A snapshot of the active learner's offline records that the study coach answers from.
struct StudyCoachContext
{
    int attemptCount = 0;
    double accuracy = 0;                                        // 0..100
    std::vector<WeakTopicSummary> weakTopics;                   // weakest first
    std::vector<SubjectPerformanceSummary> subjectPerformances; // lowest accuracy first
    int bookmarkCount = 0;
    int wrongAttemptCount = 0;
    int examResultCount = 0;
    int streakDays = 0;
    std::vector<StudyCoachLocalContent> localContents;

    // The distinct subject names of the installed content, first seen first.
    QStringList subjectNames() const;
    // The distinct topic names of the installed content, first seen first.
    QStringList topicNames() const;
    // Neither answers nor saved results.
    bool hasHistory() const { return attemptCount >= 1 || examResultCount >= 1; }

    static StudyCoachContext empty() { return {}; }
};
