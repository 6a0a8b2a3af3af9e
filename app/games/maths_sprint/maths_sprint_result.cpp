/*
 * Sorts a run into one of four performance bands by testing the strictest first and returning at
 * the first that fits, so a later test only meets runs the earlier ones turned down.
 */
#include "maths_sprint_result.h"

std::pair<QString, QString> MathsSprintResult::band(double accuracy, double averageSeconds, int bestStreak)
{
    if (accuracy >= 85 && averageSeconds <= 10 && bestStreak >= 5)
        return { QStringLiteral("Maths Genius"),
                 QStringLiteral("Excellent work. Your calculation speed and accuracy are exam-ready.") };
    // Accuracy 90 at an average of 12 seconds fails the first test and lands here.
    if (accuracy >= 70)
        return { QStringLiteral("Fast Thinker"),
                 QStringLiteral("Great job. You are building strong mental maths confidence.") };
    if (accuracy >= 50)
        return { QStringLiteral("Calculation Warrior"),
                 QStringLiteral("You are improving. Keep practicing to become faster and more accurate.") };
    return { QStringLiteral("Rising Mathematician"),
             QStringLiteral("Keep going. With steady practice, your calculation speed will improve.") };
}
