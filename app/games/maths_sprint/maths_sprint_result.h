#pragma once

#include "maths_sprint_question.h"

#include <QMetaType>
#include <QtQml/qqmlregistration.h>

// The summary of a finished run, shown by the result and review pages. A value: the review page
// holds its own copy.
class MathsSprintResult
{
    Q_GADGET
    QML_VALUE_TYPE(mathsSprintResult)
    Q_PROPERTY(double score READ scoreValue CONSTANT)
    Q_PROPERTY(int attempted MEMBER attempted CONSTANT)
    Q_PROPERTY(int correct MEMBER correct CONSTANT)
    Q_PROPERTY(int wrong MEMBER wrong CONSTANT)
    Q_PROPERTY(int skipped MEMBER skipped CONSTANT)
    Q_PROPERTY(double accuracy MEMBER accuracy CONSTANT)
    Q_PROPERTY(double averageSeconds MEMBER averageSeconds CONSTANT)
    Q_PROPERTY(int bestStreak MEMBER bestStreak CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString message MEMBER message CONSTANT)
    Q_PROPERTY(QString categoryTitle READ categoryTitle CONSTANT)
    Q_PROPERTY(QString difficultyTitle READ difficultyTitle CONSTANT)
    Q_PROPERTY(QString modeTitle READ modeTitle CONSTANT)
    Q_PROPERTY(int questionCount READ questionCount CONSTANT)

public:
    qint64 score = 0;
    int attempted = 0; // right + wrong; skips excluded
    int correct = 0;
    int wrong = 0;
    int skipped = 0;
    double accuracy = 0;       // correct / attempted x 100; 0 when nothing was attempted
    double averageSeconds = 0; // over every question result, skips included
    int bestStreak = 0;
    MathsSprintCategory category;
    MathsSprintDifficulty difficulty;
    MathsSprintMode mode;
    QString title;
    QString message;
    QList<MathsSprintQuestionResult> questionResults;

    double scoreValue() const { return double(score); }
    QString categoryTitle() const { return category.title; }
    QString difficultyTitle() const { return difficulty.title; }
    QString modeTitle() const { return mode.title; }
    int questionCount() const { return int(questionResults.size()); }

    // The performance band of the run, tested in order: "Maths Genius" (accuracy >= 85, average
    // <= 10 s, best streak >= 5), "Fast Thinker" (>= 70), "Calculation Warrior" (>= 50), else
    // "Rising Mathematician"; with its message.
    static std::pair<QString, QString> band(double accuracy, double averageSeconds, int bestStreak);
};

Q_DECLARE_METATYPE(MathsSprintResult)
