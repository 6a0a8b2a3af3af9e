#pragma once

#include "question_activity.h"

#include <optional>

// The answer book of one exam subject. It works on the subject's activity map itself (the same
// object, never a copy), so an answer given here is seen by the subject, its lean saved copy and
// its result.
class QuestionAttemptHandler
{
public:
    explicit QuestionAttemptHandler(SharedActivityMap activities = makeActivityMap());

    SharedActivityMap questionActivities;
    // The number of activities with an answer; recounted on construction and after each answer,
    // and assignable (a saved exam restores it).
    qint64 attemptCount = 0;

    // Stores (or, with std::nullopt, clears) the answer of a question that has an activity and
    // recounts. False when the question has no activity.
    bool setAnswer(qint64 questionId, std::optional<QString> answer);
    void recount();

    Json toJson() const;
};
