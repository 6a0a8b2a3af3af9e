#pragma once

#include <QString>

#include <optional>

struct MathsSprintQuestion;

// Judges a typed answer against a question's answer and accepted forms: equal texts (spaces
// removed, any case) or values within 0.001 of each other ("50%" is 50, "10/16" is 0.625).
class MathsSprintAnswerChecker
{
public:
    bool isCorrect(const MathsSprintQuestion &question, const QString &input) const;

    // The value of an answer text: "50%" 50, "a/b" a / b (b not 0), else a decimal number; none when
    // it does not parse or is empty.
    static std::optional<double> parseValue(const QString &text);
};
