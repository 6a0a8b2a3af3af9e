#pragma once

#include "maths_sprint_question.h"

// The points, streaks and feedback of one answer.
struct MathsSprintScoreEvent
{
    int points = 0;
    int streak = 0;
    int bestStreak = 0;
    QString feedback;
};

// Scores answers: base points by difficulty, a speed bonus by the seconds taken (word problems
// get more time), and a bonus at streaks of 3, 5, 10 and every 5 after 10.
class MathsSprintScoringService
{
public:
    MathsSprintScoreEvent scoreCorrect(int streak, const MathsSprintDifficulty &difficulty, int bestStreak,
                                       bool isWordProblem, int secondsTaken) const;
    MathsSprintScoreEvent scoreWrong(int bestStreak) const;
};

// Statistics of a run.
class MathsSprintStatsService
{
public:
    // The mean seconds per question result, skips included; 0 for none.
    double averageTime(const QList<MathsSprintQuestionResult> &results) const;
};
