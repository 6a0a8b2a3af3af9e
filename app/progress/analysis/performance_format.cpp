/*
 * Turns a tally of attempts, correct answers and questions into the numbers, texts, colours and
 * advice of the performance pages. The summary and the cards share one base map from figures(),
 * while topicInsight builds its own. Scores pass through clampPercent, and the band chosen by
 * performanceBand then decides status text, colour and advice, so the parts of a page agree. The
 * overloads taking doubles convert their numbers and forward to those taking a tally.
 */
#include "performance_format.h"

#include "core/theme/app_semantic_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/color_scheme.h"
#include "model/practice/user_performance.h"

#include <algorithm>
#include <cmath>

namespace {

// The conversion drops any fraction, so 12.9 becomes 12.
UserPerformance tallyOf(double attempts, double correct, double questions)
{
    return UserPerformance(qint64(attempts), qint64(correct), qint64(questions));
}

// The base map of both summary and card, which add their own labels and spoken text to it.
QVariantMap figures(const UserPerformance &tally)
{
    const double score = clampPercent(tally.scorePercent());
    const double coverage = clampPercent(tally.coveragePercent());
    // The band uses the unrounded score: 69.6 is shown as 70% but still falls in the progressing
    // band.
    const PerformanceBand band = performanceBand(tally.numOfAttempts, score);
    // Score and coverage are rounded to whole numbers, while fill keeps the fraction in the range
    // 0 to 1: a score of 66.6 gives 67 and 0.666.
    return {
        { QStringLiteral("score"), wholePercent(score) },
        { QStringLiteral("coverage"), wholePercent(coverage) },
        { QStringLiteral("scoreText"), percentText(score) },
        { QStringLiteral("coverageText"), percentText(coverage) },
        { QStringLiteral("attemptsText"), QString::number(tally.numOfAttempts) },
        { QStringLiteral("correctText"), QString::number(tally.numOfCorrectAttempts) },
        { QStringLiteral("attemptedText"), QStringLiteral("%1/%2").arg(tally.numOfAttempts).arg(tally.numOfQuestions) },
        { QStringLiteral("band"), int(band) },
        { QStringLiteral("statusText"), performanceStatusText(band) },
        { QStringLiteral("hasAttempts"), tally.numOfAttempts != 0 },
        { QStringLiteral("fill"), score / 100.0 },
    };
}

}

PerformanceBand performanceBand(qint64 attempts, double score)
{
    // Tested first, because a score of 0 without attempts would otherwise count as needing
    // practice.
    if (attempts == 0)
        return PerformanceBand::notStarted;
    // Clamped here as well, since topicInsight passes the score as it comes from the tally.
    const double clamped = clampPercent(score);
    // Lower bounds are inclusive: 70 is strong, 50 is progressing and 49.9 needs practice.
    if (clamped >= 70)
        return PerformanceBand::strong;
    if (clamped >= 50)
        return PerformanceBand::progressing;
    return PerformanceBand::needsPractice;
}

QString performanceStatusText(PerformanceBand band)
{
    switch (band) {
    case PerformanceBand::notStarted:
        return QStringLiteral("Not started yet");
    case PerformanceBand::strong:
        return QStringLiteral("Strong performance");
    case PerformanceBand::progressing:
        return QStringLiteral("Making progress");
    // Leaves the switch for the shared return below, which also covers a value outside the enum.
    case PerformanceBand::needsPractice:
        break;
    }
    return QStringLiteral("Needs more practice");
}

QColor performanceBandColor(const AppSemanticColors &semantic, const ColorScheme &scheme, PerformanceBand band)
{
    switch (band) {
    case PerformanceBand::notStarted:
        return colourOrElse(semantic.info, scheme.primary);
    case PerformanceBand::strong:
        return colourOrElse(semantic.success, scheme.primary);
    case PerformanceBand::progressing:
        // Falls back in two steps: warning, then tertiary, then secondary.
        return colourOrElse(semantic.warning, colourOrElse(scheme.tertiary, scheme.secondary));
    case PerformanceBand::needsPractice:
        break;
    }
    return colourOrElse(semantic.danger, scheme.error);
}

QColor colourOrElse(const QColor &colour, const QColor &fallback)
{
    // A default-constructed QColor is invalid, so a theme colour that was never set gives way to
    // the fallback.
    return colour.isValid() ? colour : fallback;
}

QColor performanceStatusColor(const AppSemanticColors &semantic, const ColorScheme &scheme, qint64 attempts,
                              double score)
{
    return performanceBandColor(semantic, scheme, performanceBand(attempts, score));
}

double clampPercent(double percent)
{
    // std::clamp would let NaN through, and turning NaN into an int is undefined.
    if (std::isnan(percent))
        return 0.0;
    return std::clamp(percent, 0.0, 100.0);
}

int wholePercent(double percent)
{
    // Halves round up: 66.5 becomes 67 and 66.4 becomes 66. The clamp keeps the result from 0 to
    // 100.
    return int(std::floor(clampPercent(percent) + 0.5));
}

QString percentText(double percent)
{
    return QString::number(wholePercent(percent)) + QLatin1Char('%');
}

int performanceColumns(double width, double textScale)
{
    // Both conditions must hold for two columns: a width of 820 at text scale 1.4 gives 2, while
    // the same width at 1.5 gives 1.
    return width >= 820 && textScale <= 1.4 ? 2 : 1;
}

QVariantMap PerformanceFormat::summary(const QString &title, const UserPerformance &tally)
{
    QVariantMap shown = figures(tally);
    // Read back from the map, so the spoken percentages match the rounded ones on screen.
    const QString score = QString::number(shown.value(QStringLiteral("score")).toInt());
    const QString coverage = QString::number(shown.value(QStringLiteral("coverage")).toInt());
    shown.insert(QStringLiteral("barLabel"), QStringLiteral("Overall score"));
    shown.insert(QStringLiteral("barValue"), score + QStringLiteral(" percent"));
    shown.insert(QStringLiteral("spoken"),
                 title + QStringLiteral(". ") + score + QStringLiteral(" percent score. ") + coverage
                     + QStringLiteral(" percent coverage. ") + QString::number(tally.numOfAttempts)
                     + QStringLiteral(" attempts."));
    return shown;
}

QVariantMap PerformanceFormat::card(const QString &title, const QString &openLabel, const UserPerformance &tally)
{
    QVariantMap shown = figures(tally);
    const QString score = QString::number(shown.value(QStringLiteral("score")).toInt());
    const QString coverage = QString::number(shown.value(QStringLiteral("coverage")).toInt());
    shown.insert(QStringLiteral("barLabel"), title + QStringLiteral(" score"));
    shown.insert(QStringLiteral("barValue"), score + QStringLiteral(" percent"));
    // Follows the same test as the notStarted band, so icon and status text change together.
    shown.insert(QStringLiteral("statusIcon"),
                 tally.numOfAttempts != 0 ? QStringLiteral("insights") : QStringLiteral("hourglass_empty"));
    shown.insert(QStringLiteral("spoken"),
                 title + QStringLiteral(". ") + shown.value(QStringLiteral("statusText")).toString()
                     + QStringLiteral(". Score ") + score + QStringLiteral(" percent. Coverage ") + coverage
                     + QStringLiteral(" percent. Open ") + openLabel + QStringLiteral("."));
    return shown;
}

QVariantMap PerformanceFormat::topicInsight(const UserPerformance &tally)
{
    const qint64 attempts = tally.numOfAttempts;
    // 12 attempts with 9 correct give 3 missed; more correct than attempts gives 0. The inner max
    // keeps the upper bound at 0 or above, because std::clamp is undefined when its bounds are
    // reversed.
    const qint64 missed = std::clamp<qint64>(attempts - tally.numOfCorrectAttempts, 0, std::max<qint64>(0, attempts));
    // 40 questions with 12 attempts leave 28; 50 attempts on 40 questions leave 0 rather than -10.
    const qint64 notAttempted =
        std::clamp<qint64>(tally.numOfQuestions - attempts, 0, std::max<qint64>(0, tally.numOfQuestions));
    const PerformanceBand band = performanceBand(attempts, tally.scorePercent());
    QString icon;
    QString advice;
    // There is no default case: a new band needs its own icon and advice here, or both stay empty.
    switch (band) {
    case PerformanceBand::notStarted:
        icon = QStringLiteral("hourglass_empty");
        advice = QStringLiteral("Start practising this topic to build a useful performance picture.");
        break;
    case PerformanceBand::strong:
        icon = QStringLiteral("trending_up");
        advice = QStringLiteral(
            "You are answering most attempted questions correctly. Keep practising to improve coverage.");
        break;
    case PerformanceBand::progressing:
        icon = QStringLiteral("insights");
        advice = QStringLiteral("You are making progress. Reviewing missed questions can help strengthen this topic.");
        break;
    case PerformanceBand::needsPractice:
        icon = QStringLiteral("lightbulb");
        advice = QStringLiteral("Focus on missed questions, then practise this topic again to reinforce the concepts.");
        break;
    }
    const QString status = performanceStatusText(band);
    // The spoken text reuses the same status, missed count and advice as the visible entries. The
    // next-actions text depends on the missed count alone, not on the band.
    return {
        { QStringLiteral("band"), int(band) },
        { QStringLiteral("statusText"), status },
        { QStringLiteral("icon"), icon },
        { QStringLiteral("advice"), advice },
        { QStringLiteral("missed"), missed },
        { QStringLiteral("correct"), tally.numOfCorrectAttempts },
        { QStringLiteral("notAttempted"), notAttempted },
        { QStringLiteral("nextActionsText"),
          missed < 1 ? QStringLiteral("There are no missed attempts recorded for this topic.")
                     : QStringLiteral("Review the questions you missed, or return to continue studying.") },
        { QStringLiteral("spoken"),
          status + QStringLiteral(". ") + QString::number(missed) + QStringLiteral(" missed questions from ")
              + QString::number(attempts) + QStringLiteral(" attempts. ") + advice },
    };
}

// Takes the tally as plain numbers and forwards to the overload above; card and topicInsight do
// likewise.
QVariantMap PerformanceFormat::summary(const QString &title, double attempts, double correct, double questions)
{
    return summary(title, tallyOf(attempts, correct, questions));
}

QVariantMap PerformanceFormat::card(const QString &title, const QString &openLabel, double attempts, double correct,
                                    double questions)
{
    return card(title, openLabel, tallyOf(attempts, correct, questions));
}

QVariantMap PerformanceFormat::topicInsight(double attempts, double correct, double questions)
{
    return topicInsight(tallyOf(attempts, correct, questions));
}

// The unnamed flag does not affect the result, which comes from the theme current at the time of
// the call. A QML binding that passes a property here runs again when that property changes.
QColor PerformanceFormat::bandColor(int band, bool)
{
    const ThemeData &theme = Theme::instance().data();
    // Clamped before the cast, so -1 is treated as 0 and 7 as 3.
    return performanceBandColor(theme.semantic, theme.scheme, PerformanceBand(std::clamp(band, 0, 3)));
}

// Picks a colour by name, with the same fallbacks as the bands. The flag is ignored here too.
QColor PerformanceFormat::roleColor(const QString &role, bool)
{
    const ThemeData &theme = Theme::instance().data();
    if (role == QLatin1String("success"))
        return colourOrElse(theme.semantic.success, theme.scheme.primary);
    if (role == QLatin1String("warning"))
        return colourOrElse(theme.semantic.warning, colourOrElse(theme.scheme.tertiary, theme.scheme.secondary));
    if (role == QLatin1String("danger"))
        return colourOrElse(theme.semantic.danger, theme.scheme.error);
    // Reached by "info" and by any name not matched above, so an unknown role still gets a colour.
    return colourOrElse(theme.semantic.info, theme.scheme.primary);
}

// Reads the current theme at each call and, unlike the functions above, applies no fallback.
QColor PerformanceFormat::surfaceHighest(bool)
{
    return Theme::instance().data().scheme.surfaceContainerHighest;
}
