#pragma once

#include "speed_challenge_models.h"

#include <QString>

// The points of one answer and the words of a finished run.
class SpeedChallengeScoringService
{
public:
    // A wrong answer: -20, streak 0, best streak kept, "Not quite!". A right one: 100, plus 50 /
    // 30 / 10 for answering within a quarter / a half / more of the seconds per question, plus 150 /
    // 70 / 30 when the new streak is a multiple of 10 / 5 / 3; feedback "Speed Genius!" (streak
    // 10 or more), "On Fire!" (5 or more), "N Streak!" (3 or more), "Nice speed!" (the fastest
    // bonus), else "Correct!".
    SpeedChallengeScoreEvent scoreAnswer(int secondsPerQuestion, int streak, int bestStreak, bool correct,
                                         int secondsTaken) const;

    // The label of a run, first that holds: "Excellent" (accuracy >= 85, average <= 0.75 of the
    // seconds per question, best streak >= 5), "Good" (>= 70), "Fair" (>= 50), "Needs Practice".
    QString labelFor(double accuracy, double averageSeconds, int secondsPerQuestion, int bestStreak) const;
    // The title that a label gives: "Speed Genius", "Exam Warrior", "Smart Sprinter", "Rising Scholar".
    QString titleFor(const QString &label) const;
    // The encouraging message of a run.
    QString messageFor(int bestStreak, const QString &label, int secondsPerQuestion, double accuracy,
                       double averageSeconds) const;
};
