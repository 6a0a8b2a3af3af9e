#pragma once

#include "model/content/topic.h"

#include <QString>

#include <optional>
#include <vector>

class Question;
struct QuestionActivity;

// One question of a marked subject. Points into the subject's own question list and answer book:
// valid while that ExamCourse lives unchanged.
struct ReviewQuestionInsight
{
    const Question *question = nullptr;
    const QuestionActivity *activity = nullptr; // none when the answer book has no entry
    int number = 0;                             // 1-based position in the subject's question list
    bool isCorrect = false;                     // the marking's comparison (trimmed, any letter case)
};

// One topic that lost marks in the subject.
struct ReviewTopicInsight
{
    QString title;              // the topic's title, or "Topic <id>" when the subject has no such topic
    std::optional<Topic> topic; // none when the subject has no such topic
    int lostMarks = 0;          // wrong and unanswered questions of the topic
    qint64 secondsSpent = 0;    // the seconds recorded on those questions
};

// The smart review of one marked subject. Built once by PostExamReviewAnalyzer.
struct PostExamReviewSummary
{
    std::vector<ReviewQuestionInsight> wrongQuestions;          // answered, not correct; question order
    std::vector<ReviewQuestionInsight> unattemptedQuestions;    // no answer; question order
    std::vector<ReviewQuestionInsight> slowQuestions;           // time at or above the threshold, any outcome
    std::vector<ReviewQuestionInsight> correctButSlowQuestions; // the correct ones among the slow
    std::vector<ReviewTopicInsight> topicInsights;              // most lost marks first
    int slowThresholdSeconds = 45;                              // 45 to 120

    // The topic that lost most, or none.
    std::optional<ReviewTopicInsight> weakestTopic() const;
    // The wrong questions, then the unanswered ones.
    std::vector<ReviewQuestionInsight> retryQuestions() const;
    // The wrong, then the unanswered, then the correct-but-slow questions.
    std::vector<ReviewQuestionInsight> queueCandidates() const;
};
