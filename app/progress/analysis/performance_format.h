#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class AppSemanticColors;
struct ColorScheme;
class UserPerformance;

// The band of a subject or topic tally on the performance pages (distinct from the exam result
// bands): no attempts, then by the score clamped to 0..100.
enum class PerformanceBand { notStarted = 0, strong = 1, progressing = 2, needsPractice = 3 };

PerformanceBand performanceBand(qint64 attempts, double score);
// "Not started yet", "Strong performance", "Making progress", "Needs more practice".
QString performanceStatusText(PerformanceBand band);
// The band's colour from the theme's semantic colours; a colour the theme leaves undefined falls
// back to the scheme: success and neutral to primary, warning to tertiary (else secondary),
// danger to error.
// The colour, or the fallback where a theme leaves it unset.
QColor colourOrElse(const QColor &colour, const QColor &fallback);
QColor performanceStatusColor(const AppSemanticColors &semantic, const ColorScheme &scheme, qint64 attempts,
                              double score);
QColor performanceBandColor(const AppSemanticColors &semantic, const ColorScheme &scheme, PerformanceBand band);

// A percentage kept within 0..100 (NaN reads 0).
double clampPercent(double percent);
// The clamped percentage as a whole number, halves up: 49.6 -> 50.
int wholePercent(double percent);
// "50%".
QString percentText(double percent);

// Cards stand two to a row from 820 logical pixels while the text scale is at most 1.4.
int performanceColumns(double width, double textScale);

// What the performance views show of a tally, for QML: every text and figure of the summary
// panel, the cards and the topic insight, built here so the views only place them.
class PerformanceFormat : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit PerformanceFormat(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // score, coverage (clamped), scoreText, coverageText, attemptsText, correctText,
    // attemptedText ("4/10"), band, statusText, hasAttempts, fill (0..1), barLabel, spoken.
    static QVariantMap summary(const QString &title, const UserPerformance &tally);
    static QVariantMap card(const QString &title, const QString &openLabel, const UserPerformance &tally);
    // The topic insight: band, statusText, icon, advice, missed, notAttempted, spoken.
    static QVariantMap topicInsight(const UserPerformance &tally);

    Q_INVOKABLE static QVariantMap summary(const QString &title, double attempts, double correct, double questions);
    Q_INVOKABLE static QVariantMap card(const QString &title, const QString &openLabel, double attempts, double correct,
                                        double questions);
    Q_INVOKABLE static QVariantMap topicInsight(double attempts, double correct, double questions);
    Q_INVOKABLE static int columns(double width, double textScale) { return performanceColumns(width, textScale); }
    // The colour of a band in the theme in force (dark is only read so a binding follows the theme).
    Q_INVOKABLE static QColor bandColor(int band, bool dark);
    // The theme's semantic colour by role ("success", "warning", "danger", "info") with the
    // scheme fallbacks, and the scheme's highest surface colour.
    Q_INVOKABLE static QColor roleColor(const QString &role, bool dark);
    Q_INVOKABLE static QColor surfaceHighest(bool dark);
};
