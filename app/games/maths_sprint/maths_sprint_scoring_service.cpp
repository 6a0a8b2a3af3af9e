/*
 * Turns one answer into points, a new streak and a feedback text, and averages the answer times of
 * a run. Nothing is kept between calls: the caller passes in the streaks so far and must carry the
 * returned ones into the next call.
 */
#include "maths_sprint_scoring_service.h"

#include <algorithm>

MathsSprintScoreEvent MathsSprintScoringService::scoreCorrect(int streak, const MathsSprintDifficulty &difficulty,
                                                              int bestStreak, bool isWordProblem,
                                                              int secondsTaken) const
{
    // These starting values hold for every id other than hard and medium.
    int base = 50, fast = 4, good = 8;
    if (difficulty.id == QLatin1String("hard")) {
        base = 100;
        fast = 10;
        good = 18;
    } else if (difficulty.id == QLatin1String("medium")) {
        base = 75;
        fast = 6;
        good = 12;
    }
    if (isWordProblem) {
        fast += 4;
        good += 6;
    }
    // A hard word problem allows 14 and 24 seconds, so 20 seconds gives 30; with a streak of 4
    // before it, n is 5 and the answer earns 100 + 30 + 60 = 190.
    const int speedBonus = secondsTaken <= fast ? 50 : secondsTaken <= good ? 30 : 10;
    const int n = streak + 1;
    int streakBonus = 0;
    if (n > 10 && n % 5 == 0)
        streakBonus = 100;
    else if (n == 10)
        streakBonus = 150;
    else if (n == 5)
        streakBonus = 60;
    else if (n == 3)
        streakBonus = 25;

    MathsSprintScoreEvent event;
    event.points = base + speedBonus + streakBonus;
    event.streak = n;
    event.bestStreak = std::max(bestStreak, n);
    if (n >= 10)
        event.feedback = QStringLiteral("Maths genius!");
    else if (n >= 5)
        event.feedback = QStringLiteral("You are on fire!");
    else if (speedBonus == 50)
        event.feedback = QStringLiteral("Nice speed!");
    else
        event.feedback = QStringLiteral("Correct!");
    return event;
}

MathsSprintScoreEvent MathsSprintScoringService::scoreWrong(int bestStreak) const
{
    // Costs ten points and ends the streak, but keeps the best one.
    return { -10, 0, bestStreak, QStringLiteral("Not quite.") };
}

double MathsSprintStatsService::averageTime(const QList<MathsSprintQuestionResult> &results) const
{
    if (results.isEmpty())
        return 0;
    double total = 0;
    for (const auto &result : results)
        total += result.secondsTaken;
    return total / double(results.size());
}
