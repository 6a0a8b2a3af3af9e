#pragma once

#include "model/json/json_types.h"

#include <QString>

// A tally of answers behind the performance figures of a subject or topic.
class UserPerformance
{
public:
    UserPerformance(qint64 numOfAttempts, qint64 numOfCorrectAttempts, qint64 numOfQuestions);

    qint64 numOfAttempts;
    qint64 numOfCorrectAttempts;
    qint64 numOfQuestions;

    static UserPerformance fromJson(const Json &json);
    Json toJson() const;

    // Correct answers and answers as a percentage of the base: 1 without questions, the number of
    // questions when it exceeds the correct answers, else the answers. Both are limited to 0-100
    // here; the counts themselves stay as they are.
    double scorePercent() const;
    double coveragePercent() const;
    // The same over the same base without the limit: answers from extra questions can take the
    // coverage above 100 (a mean over subjects needs the figure as it is).
    double unclampedScorePercent() const;
    double unclampedCoveragePercent() const;

    // "numOfAttempts = 6, numOfCorrectAttempts = 4, numOfQuestions = 10"
    QString toString() const;

private:
    double base() const;
};
