/*
 * Turns one answer into points, and the figures of a finished run into a label, a title and a
 * message. Nothing is stored here: the caller passes the streak and best streak in and must carry
 * the returned ones into the next call. At the end of a run, labelFor comes first, as titleFor and
 * messageFor take its result. They compare the label by its exact text, so a label reworded in one
 * method must be reworded in all three.
 */
#include "speed_challenge_scoring_service.h"

#include <algorithm>

SpeedChallengeScoreEvent SpeedChallengeScoringService::scoreAnswer(int secondsPerQuestion, int streak, int bestStreak,
                                                                   bool correct, int secondsTaken) const
{
    if (!correct)
        return { -20, 0, bestStreak, QStringLiteral("Not quite!") };
    const int newStreak = streak + 1;
    const double seconds = secondsTaken;
    const double perQuestion = secondsPerQuestion;
    // The limits are inclusive and computed as doubles, so they are not cut to whole seconds: with
    // 15 seconds per question the quarter is 3.75, so 3 seconds earns 50 and 4 earns 30.
    const int speedBonus = seconds <= 0.25 * perQuestion ? 50 : (seconds <= 0.5 * perQuestion ? 30 : 10);
    // Only one streak bonus is paid, so the larger multiples are tested first: a streak of 30
    // divides by 10, 5 and 3 and gives 150.
    const int streakBonus = newStreak % 10 == 0 ? 150 : (newStreak % 5 == 0 ? 70 : (newStreak % 3 == 0 ? 30 : 0));
    QString feedback;
    // The wording goes by thresholds, not multiples: a streak of 11 reads "Speed Genius!" though
    // its streak bonus is 0.
    if (newStreak >= 10)
        feedback = QStringLiteral("Speed Genius!");
    else if (newStreak >= 5)
        feedback = QStringLiteral("On Fire!");
    else if (newStreak >= 3)
        feedback = QString::number(newStreak) + QStringLiteral(" Streak!");
    else if (speedBonus == 50)
        feedback = QStringLiteral("Nice speed!");
    else
        feedback = QStringLiteral("Correct!");
    // Example: a fast answer that lifts the streak from 4 to 5 scores 100 + 50 + 70 = 220.
    return { 100 + speedBonus + streakBonus, newStreak, std::max(bestStreak, newStreak), feedback };
}

QString SpeedChallengeScoringService::labelFor(double accuracy, double averageSeconds, int secondsPerQuestion,
                                               int bestStreak) const
{
    // Accuracy is a percentage from 0 to 100. Missing one of the three conditions drops the run to
    // the tests on accuracy alone: 95 with a best streak of 4 is "Good".
    if (accuracy >= 85 && averageSeconds <= 0.75 * secondsPerQuestion && bestStreak >= 5)
        return QStringLiteral("Excellent");
    if (accuracy >= 70)
        return QStringLiteral("Good");
    if (accuracy >= 50)
        return QStringLiteral("Fair");
    return QStringLiteral("Needs Practice");
}

QString SpeedChallengeScoringService::titleFor(const QString &label) const
{
    if (label == QLatin1String("Excellent"))
        return QStringLiteral("Speed Genius");
    if (label == QLatin1String("Good"))
        return QStringLiteral("Exam Warrior");
    if (label == QLatin1String("Fair"))
        return QStringLiteral("Smart Sprinter");
    // An unknown or empty label also ends here.
    return QStringLiteral("Rising Scholar");
}

QString SpeedChallengeScoringService::messageFor(int bestStreak, const QString &label, int secondsPerQuestion,
                                                 double accuracy, double averageSeconds) const
{
    if (label == QLatin1String("Excellent"))
        return QStringLiteral("You are exam-ready! Your speed and accuracy are impressive.");
    // Advice on pace comes before praise for the streak, so a slow but accurate run hears about
    // its speed even with a long streak.
    if (accuracy >= 70 && averageSeconds > secondsPerQuestion)
        return QStringLiteral("Your accuracy is strong, but your speed can improve.");
    if (accuracy < 70 && averageSeconds <= 0.75 * secondsPerQuestion)
        return QStringLiteral("You were fast but missed too many questions. Slow down slightly and focus on accuracy.");
    if (bestStreak >= 5)
        return QStringLiteral("Your streak shows good concentration. Keep practicing.");
    if (label == QLatin1String("Good"))
        return QStringLiteral("Great job. You are building solid CBT speed.");
    if (label == QLatin1String("Fair"))
        return QStringLiteral("You are improving. Focus on accuracy while keeping your speed steady.");
    return QStringLiteral("Keep practicing. Speed improves when your confidence grows.");
}
