#pragma once

#include "question_activity.h"

#include <optional>

class Question;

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

    // Stores the option letter as the question's answer, marks it visited and recounts. A
    // question without an activity fails with a StateError.
    void setAttempt(const Question &question, const QString &option);
    // Marks the question visited; a question without an activity gets a fresh one (its paper,
    // no time, no answer, visited).
    void setVisited(const Question &question);
    // Adds whole seconds to the question's time. A question without an activity fails with a
    // StateError.
    void updateTimeSpent(const Question &question, qint64 seconds);
    QuestionActivity *getActivity(const Question &question);
    const QuestionActivity *getActivity(const Question &question) const;
    // Answered: an activity with an answer (an empty one counts).
    bool isAttempted(const Question &question) const;
    // The stored answer is the question's key (see QuestionActivity::isCorrectFor); never for an
    // unanswered question.
    bool isCorrect(const Question &question) const;

    Json toJson() const;
};
