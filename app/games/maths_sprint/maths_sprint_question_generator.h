#pragma once

#include "maths_sprint_question.h"

#include <QtGlobal>

#include <optional>

// Makes Maths Sprint questions. Every draw comes from RandomSource::instance(), in the order the
// steps of each category name them; the id takes the clock's microseconds and a running count.
class MathsSprintQuestionGenerator
{
public:
    MathsSprintQuestion generateQuestion(const MathsSprintCategory &category, const MathsSprintDifficulty &difficulty);

    MathsSprintQuestion generateArithmeticQuestion(const MathsSprintDifficulty &difficulty);
    MathsSprintQuestion generateFractionQuestion(const MathsSprintDifficulty &difficulty);
    MathsSprintQuestion generatePercentageQuestion(const MathsSprintDifficulty &difficulty);
    MathsSprintQuestion generateAlgebraQuestion(const MathsSprintDifficulty &difficulty);
    MathsSprintQuestion generateIndicesQuestion(const MathsSprintDifficulty &difficulty);
    MathsSprintQuestion generatePatternQuestion(const MathsSprintDifficulty &difficulty);
    MathsSprintQuestion generateWordProblemQuestion(const MathsSprintDifficulty &difficulty);

    // A whole number from a to b inclusive when a < b (one draw); otherwise a, without a draw.
    static qint64 next(qint64 a, qint64 b);

    // The answer and its accepted forms, in order and without duplicates: the answer; for a
    // percentage without "%", the answer with "%"; for a fraction, its value as cleanNumber.
    static QStringList acceptedAnswers(const QString &answer, MathsSprintAnswerType type);
    // "a/b" with two decimal numbers and b not 0 gives a / b; anything else none.
    static std::optional<double> fractionToDouble(const QString &text);
    // A whole value without a decimal point (4.0 gives "4"); else rounded to three decimals without
    // trailing zeros (0.625, 0.333, 2.5).
    static QString cleanNumber(double value);
    // n/d in lowest terms; "n" when the reduced denominator is 1.
    static QString simplify(qint64 n, qint64 d);

private:
    MathsSprintQuestion make(const QString &categoryId, const MathsSprintDifficulty &difficulty, const QString &text,
                             const QString &answer, const QString &explanation,
                             MathsSprintAnswerType type = MathsSprintAnswerType::Number);

    int _count = 0;
};
