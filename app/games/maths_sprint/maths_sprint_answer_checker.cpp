/*
 * Turns an answer text into a number and decides whether what was typed matches a question. Both
 * sides pass through the same space removal and parsing, so they are compared in one form. Nothing
 * is kept between calls.
 */
#include "maths_sprint_answer_checker.h"

#include "maths_sprint_question.h"

#include <cmath>

namespace {

QString answerWithoutSpaces(const QString &text)
{
    QString result = text.trimmed();
    result.remove(QLatin1Char(' '));
    return result;
}

std::optional<double> answerDecimal(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}

std::optional<double> MathsSprintAnswerChecker::parseValue(const QString &text)
{
    const QString clean = answerWithoutSpaces(text);
    if (clean.isEmpty())
        return std::nullopt;
    if (clean.endsWith(QLatin1Char('%')))
        return answerDecimal(clean.chopped(1));
    if (clean.contains(QLatin1Char('/'))) {
        const QStringList parts = clean.split(QLatin1Char('/'));
        // Exactly one slash is allowed: "1/2/3" has no value.
        if (parts.size() != 2)
            return std::nullopt;
        const auto top = answerDecimal(parts[0]);
        const auto bottom = answerDecimal(parts[1]);
        if (!top || !bottom || *bottom == 0)
            return std::nullopt;
        return *top / *bottom;
    }
    return answerDecimal(clean);
}

bool MathsSprintAnswerChecker::isCorrect(const MathsSprintQuestion &question, const QString &input) const
{
    if (input.trimmed().isEmpty())
        return false;
    const QString typed = answerWithoutSpaces(input).toLower();
    // May be empty for unparsable input; the text comparison below still applies.
    const std::optional<double> typedValue = parseValue(input);
    QStringList candidates { question.answer };
    candidates += question.acceptedAnswers;
    for (const QString &candidate : candidates) {
        if (typed == answerWithoutSpaces(candidate).toLower())
            return true;
        const std::optional<double> value = parseValue(candidate);
        // For the answer 1/3, "0.333" is about 0.0003 off and passes, while "0.33" is about 0.0033
        // off and fails.
        if (typedValue && value && std::abs(*typedValue - *value) <= 0.001)
            return true;
    }
    return false;
}
