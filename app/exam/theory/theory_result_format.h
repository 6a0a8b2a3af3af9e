#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class TheoryExamResult;

// The words and numbers of every theory result view in one place: percentages and marks with one
// decimal (72.46 reads 72.5), the band of a percentage taken from the unrounded value ("Poor" below
// 41, "Good" below 71, else "Excellent"), and the texts of the overview, the list and the badges.
class TheoryResultFormat : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString oneDecimal(double value);
    Q_INVOKABLE static QString band(double percent);
    // "50.0% - Good".
    Q_INVOKABLE static QString percentLine(double percent);
    // A question's mark: "75.0% scored", "62.5% scored", "49.5% scored".
    Q_INVOKABLE static QString questionScoreText(double score);
    // From 50 a question's mark counts as a success (check and success colour), below as a warning.
    Q_INVOKABLE static bool questionScoreIsSuccess(double score) { return score >= 50; }
    // "Submitting ends this attempt. You answered 2 of 5 questions and left 3 unanswered."
    static QString submitMessage(int answered, int total);
    // "45 questions - 60 min", followed by " - <date>" when there is a date.
    static QString listLine(qint64 questions, qint64 duration, const QString &date);
    // "Time spent: 1hr 5mins" style, of whole seconds ("0secs" for nothing).
    Q_INVOKABLE static QString durationNamed(qint64 seconds);

    // What the overview and the detail page show of a result: courseCode, evaluated, headline,
    // statusLine, questions, answered, duration, percent, band, marks, timeSpent, timeSpentText.
    static QVariantMap summary(const TheoryExamResult &result);
};
