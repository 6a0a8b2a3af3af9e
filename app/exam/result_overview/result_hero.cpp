/*
 * Derives the figures of an overall score once, in make(), and formats them on request. With a
 * score of 90 over 2 subjects the maximum is 200 and the average 45, which gives "90 / 200" and a
 * progress of 0.45.
 */
#include "result_hero.h"

#include "exam/util/number_text.h"

#include <algorithm>

ResultHero ResultHero::make(qint64 score, int subjectCount)
{
    ResultHero hero;
    hero.score = score;
    hero.maximum = subjectCount * 100;
    hero.average = subjectCount > 0 ? double(score) / subjectCount : 0;
    switch (NumberText::band(hero.average)) {
    case NumberText::PercentBand::low:
        hero.band = QStringLiteral("Poor");
        break;
    case NumberText::PercentBand::middle:
        hero.band = QStringLiteral("Good");
        break;
    case NumberText::PercentBand::high:
        hero.band = QStringLiteral("Excellent");
        break;
    }
    // Tests the unrounded average: 99 over 2 subjects is 49.5, which is shown as 50% but gets no
    // success accent.
    hero.successAccent = hero.average >= 50;
    return hero;
}

QString ResultHero::scoreText() const
{
    return QString::number(score) + QStringLiteral(" / ") + QString::number(maximum);
}

QString ResultHero::averageText() const
{
    return QString::number(qint64(NumberText::roundedHalfAwayFromZero(average, 0)));
}

QString ResultHero::averageLine() const
{
    return band + QStringLiteral(" \u2022 ") + averageText() + QStringLiteral("% average");
}

double ResultHero::progress() const
{
    // The clamp keeps the bar within its ends when a score is negative or above the maximum.
    return std::clamp(average / 100, 0.0, 1.0);
}

QString ResultHero::accessibleLabel() const
{
    return QStringLiteral("Overall score ") + QString::number(score) + QStringLiteral(" out of ")
        + QString::number(maximum) + QStringLiteral(". ") + band + QStringLiteral(", ") + averageText()
        + QStringLiteral(" percent average.");
}
