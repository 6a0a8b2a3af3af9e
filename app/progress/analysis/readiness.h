#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class AppSemanticColors;
struct ColorScheme;
class UserPerformance;

// The readiness estimate: the coverage until it reaches the target, the accuracy from then on.
class ReadinessStrings
{
public:
    static constexpr double coverageTarget = 70.0;
    static double getReadinessScore(double accuracy, double coverage);
};

// Correct answers over answers, percent (no answers give 0); not clamped.
double readinessAccuracy(const UserPerformance &tally);

// The readiness band: no answers, coverage target reached, or more coverage needed.
enum class ReadinessBand { noData = 0, reached = 1, building = 2 };
ReadinessBand readinessBand(bool hasData, double coverage);
QColor readinessBandColor(const AppSemanticColors &semantic, const ColorScheme &scheme, ReadinessBand band);

// The texts and figures of the readiness views, for QML.
class ReadinessFormat : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ReadinessFormat(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // The overview panel: accuracy and coverage clamped, estimate, estimateText ("45%" or "—"),
    // fill, band, statusText, explanation, accuracyText, coverageText, hasData, reached, spoken.
    Q_INVOKABLE static QVariantMap overview(const QString &title, double accuracy, double coverage, double attempts);
    // One subject's tile: estimateText, band, statusText, statusIcon, accuracy/coverage (whole),
    // accuracyText, coverageText, accuracyFill, coverageFill, hasData, reached, spoken.
    Q_INVOKABLE static QVariantMap tile(const QString &name, double attempts, double correct, double questions);
    static QVariantMap tile(const QString &name, const UserPerformance &tally);
    // The next-step row of a subject: icon, title, advice.
    Q_INVOKABLE static QVariantMap nextStep(double attempts, double correct, double questions);
    static QVariantMap nextStep(const UserPerformance &tally);
    // A tally's accuracy and its coverage as they are (not clamped).
    Q_INVOKABLE static double accuracy(double attempts, double correct, double questions);
    Q_INVOKABLE static double unclampedCoverage(double attempts, double correct, double questions);
    // The band's colour in the theme in force (dark is only read so a binding follows the theme).
    Q_INVOKABLE static QColor bandColor(int band, bool dark);
};
