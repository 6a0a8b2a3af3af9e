#pragma once

#include "question_activity.h"

#include <vector>

class Question;

// The tally of one syllabus topic inside a subject result.
struct TopicResult
{
    std::vector<qint64> correctQuestions; // question ids, in the order recorded
    std::vector<qint64> wrongQuestions;
    qint64 numOfQuestions = 0;
    qint64 totalTimeSpent = 0; // seconds

    void recordAttempt(const Question &question, const QuestionActivity &activity, bool isCorrect);

    // All four keys required; numOfQuestions is taken as stored.
    static TopicResult fromJson(const Json &json);
    Json toJson() const;
};
