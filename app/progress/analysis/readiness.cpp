/*
 * Turns a tally of attempts, correct answers and questions into the readiness figures, texts,
 * bands and colours that QML shows. Accuracy and coverage come first, the estimate takes one of
 * the two, and the band then picks the wording of the panel and the tiles. The overloads that take
 * plain numbers build a UserPerformance and hand it on, so both forms give the same result.
 * Nothing is kept between calls; only bandColor reads shared state, the theme in force.
 */
#include "readiness.h"

#include "core/theme/app_semantic_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/color_scheme.h"
#include "model/practice/user_performance.h"
#include "performance_format.h"

#include <algorithm>

namespace {

QString whole(double percent)
{
    return QString::number(wholePercent(percent));
}

}

// The estimate can jump where the coverage meets the target. With accuracy 90 it goes from 69 at
// coverage 69 to 90 at coverage 70; with accuracy 40 it falls from 69 to 40.
double ReadinessStrings::getReadinessScore(double accuracy, double coverage)
{
    return coverage >= coverageTarget ? accuracy : coverage;
}

double readinessAccuracy(const UserPerformance &tally)
{
    // A divisor of 1 stands in for zero attempts, so an empty tally gives 0 / 1 * 100 = 0 instead
    // of NaN. 3 correct out of 4 give 75.
    const double attempts = tally.numOfAttempts == 0 ? 1.0 : double(tally.numOfAttempts);
    return double(tally.numOfCorrectAttempts) / attempts * 100.0;
}

ReadinessBand readinessBand(bool hasData, double coverage)
{
    // Tested before the coverage, so without attempts the band is noData whatever the coverage
    // says.
    if (!hasData)
        return ReadinessBand::noData;
    return coverage >= ReadinessStrings::coverageTarget ? ReadinessBand::reached : ReadinessBand::building;
}

QColor readinessBandColor(const AppSemanticColors &semantic, const ColorScheme &scheme, ReadinessBand band)
{
    switch (band) {
    case ReadinessBand::noData:
        return colourOrElse(semantic.info, scheme.primary);
    case ReadinessBand::reached:
        return colourOrElse(semantic.success, scheme.primary);
    // Leaves the switch for the return below, which also covers a value outside the enum.
    case ReadinessBand::building:
        break;
    }
    // The inner call settles the fallback first, tertiary or else secondary; it counts only when
    // the theme sets no warning colour.
    return colourOrElse(semantic.warning, colourOrElse(scheme.tertiary, scheme.secondary));
}

QVariantMap ReadinessFormat::overview(const QString &title, double accuracy, double coverage, double attempts)
{
    // Clamped before use, so the estimate, the band and the texts all rest on the same values:
    // coverage 130 counts as 100 throughout.
    const double a = clampPercent(accuracy);
    const double b = clampPercent(coverage);
    const double estimate = clampPercent(ReadinessStrings::getReadinessScore(a, b));
    // A negative or NaN count also reads as no data here.
    const bool hasData = attempts > 0;
    const ReadinessBand band = readinessBand(hasData, b);
    QString status;
    QString explanation;
    // Each band sets both texts; a new band without a case of its own would leave them empty.
    switch (band) {
    case ReadinessBand::noData:
        status = QStringLiteral("Not enough practice data yet");
        explanation = QStringLiteral("Complete practice questions to build a meaningful readiness estimate.");
        break;
    case ReadinessBand::reached:
        status = QStringLiteral("Coverage target reached");
        explanation =
            QStringLiteral("Your readiness estimate now reflects your accuracy across the questions you attempted.");
        break;
    case ReadinessBand::building:
        status = QStringLiteral("More practice coverage needed");
        explanation = QStringLiteral(
            "Your current estimate is limited by coverage. Practise more questions and years before relying on it.");
        break;
    }
    // Without data the sentence leaves the figures out, in step with the dash in estimateText.
    const QString spoken = hasData ? title + QStringLiteral(". Readiness estimate ") + whole(estimate)
            + QStringLiteral(" percent. Accuracy ") + whole(a) + QStringLiteral(" percent. Coverage ") + whole(b)
            + QStringLiteral(" percent. ") + status + QLatin1Char('.')
                                   : title + QStringLiteral(". Not enough practice data yet.");
    // The views look these values up by key, so a key renamed here has to be renamed in QML too.
    // The estimate stays a number even without data, so a view should go by hasData or show
    // estimateText. The target text is written out, as it is in the advice of nextStep, so a new
    // coverageTarget means changing both.
    return {
        { QStringLiteral("estimate"), wholePercent(estimate) },
        { QStringLiteral("estimateText"), hasData ? percentText(estimate) : QStringLiteral("—") },
        { QStringLiteral("fill"), hasData ? estimate / 100.0 : 0.0 },
        { QStringLiteral("band"), int(band) },
        { QStringLiteral("statusText"), status },
        { QStringLiteral("explanation"), explanation },
        { QStringLiteral("accuracyText"), percentText(a) },
        { QStringLiteral("coverageText"), percentText(b) },
        { QStringLiteral("targetText"), QStringLiteral("70%") },
        { QStringLiteral("hasData"), hasData },
        { QStringLiteral("reached"), b >= ReadinessStrings::coverageTarget },
        { QStringLiteral("spoken"), spoken },
    };
}

QVariantMap ReadinessFormat::tile(const QString &name, const UserPerformance &tally)
{
    const double coverage = clampPercent(tally.coveragePercent());
    const double accuracy = clampPercent(readinessAccuracy(tally));
    // Needs no clamp of its own: the result is one of two values already within 0..100.
    const double estimate = ReadinessStrings::getReadinessScore(accuracy, coverage);
    const bool hasData = tally.numOfAttempts != 0;
    const ReadinessBand band = readinessBand(hasData, coverage);
    // The same bands as in the overview panel, in wording short enough for a tile.
    const QString status = band == ReadinessBand::noData ? QStringLiteral("Not started")
        : band == ReadinessBand::reached                 ? QStringLiteral("Coverage target reached")
                                                         : QStringLiteral("Build more coverage");
    const QString spoken = hasData
        ? name + QStringLiteral(". ") + status + QStringLiteral(". Readiness estimate ") + whole(estimate)
            + QStringLiteral(" percent. Accuracy ") + whole(accuracy) + QStringLiteral(" percent. Coverage ")
            + whole(coverage) + QStringLiteral(" percent.")
        : name + QStringLiteral(". Not started. Complete practice questions to calculate readiness.");
    // The icon and the reached entry follow the coverage alone, while band and statusText also
    // depend on there being attempts.
    return {
        { QStringLiteral("name"), name },
        { QStringLiteral("estimateText"), hasData ? percentText(estimate) : QStringLiteral("—") },
        { QStringLiteral("band"), int(band) },
        { QStringLiteral("statusText"), status },
        { QStringLiteral("statusIcon"),
          coverage >= ReadinessStrings::coverageTarget ? QStringLiteral("check_circle") : QStringLiteral("timelapse") },
        { QStringLiteral("accuracyText"), percentText(accuracy) },
        { QStringLiteral("coverageText"), percentText(coverage) },
        { QStringLiteral("accuracyFill"), accuracy / 100.0 },
        { QStringLiteral("coverageFill"), coverage / 100.0 },
        { QStringLiteral("hasData"), hasData },
        { QStringLiteral("reached"), coverage >= ReadinessStrings::coverageTarget },
        { QStringLiteral("spoken"), spoken },
    };
}

QVariantMap ReadinessFormat::tile(const QString &name, double attempts, double correct, double questions)
{
    // The counts arrive from QML as doubles; the conversion to qint64 drops any fraction.
    return tile(name, UserPerformance(qint64(attempts), qint64(correct), qint64(questions)));
}

QVariantMap ReadinessFormat::nextStep(const UserPerformance &tally)
{
    // Left unclamped because it is only compared with the target: 130 and 100 lead to the same
    // advice.
    const double coverage = tally.unclampedCoveragePercent();
    const double accuracy = clampPercent(readinessAccuracy(tally));
    auto row = [](const char *icon, const char *title, const char *advice) {
        return QVariantMap { { QStringLiteral("icon"), QString::fromUtf8(icon) },
                             { QStringLiteral("title"), QString::fromUtf8(title) },
                             { QStringLiteral("advice"), QString::fromUtf8(advice) } };
    };
    // The order of the tests matters. An empty tally has accuracy 0, so if it had to pass the
    // coverage tests first it could be given advice meant for a learner who has already answered
    // questions.
    if (tally.numOfAttempts == 0)
        return row("play_arrow", "Start with a short practice session",
                   "Your readiness estimate becomes useful after you begin answering questions in this subject.");
    // With coverage 80, accuracy 50 gets this advice and accuracy 49 gets the next one.
    if (coverage >= ReadinessStrings::coverageTarget && accuracy >= 50)
        return row(
            "trending_up", "Keep building consistency",
            "You have useful coverage. Continue practising and revisit weaker topics to maintain your progress.");
    // Only an accuracy below 50 gets this far with the target reached.
    if (coverage >= ReadinessStrings::coverageTarget)
        return row("replay", "Review missed questions",
                   "Your coverage is broad enough to be useful. Focus next on understanding questions you answered "
                   "incorrectly.");
    // Coverage is below the target here, so accuracy plays no part: even 100 percent correct gets
    // this advice.
    return row(
        "library_books", "Practise a wider range of questions",
        "Coverage is below the 70% target. Include more questions and exam years before judging your readiness.");
}

QVariantMap ReadinessFormat::nextStep(double attempts, double correct, double questions)
{
    return nextStep(UserPerformance(qint64(attempts), qint64(correct), qint64(questions)));
}

double ReadinessFormat::accuracy(double attempts, double correct, double questions)
{
    return readinessAccuracy(UserPerformance(qint64(attempts), qint64(correct), qint64(questions)));
}

double ReadinessFormat::unclampedCoverage(double attempts, double correct, double questions)
{
    return UserPerformance(qint64(attempts), qint64(correct), qint64(questions)).unclampedCoveragePercent();
}

QColor ReadinessFormat::bandColor(int band, bool)
{
    const ThemeData &theme = Theme::instance().data();
    // The clamp keeps a number from QML within the enum before the cast: -1 becomes noData and 7
    // becomes building.
    return readinessBandColor(theme.semantic, theme.scheme, ReadinessBand(std::clamp(band, 0, 2)));
}
