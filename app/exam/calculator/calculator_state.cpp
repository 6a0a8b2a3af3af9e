/*
 * Applies each key to the expression text through setExpression, which signals real changes only;
 * thus "<" on an empty display stays silent.
 */
#include "calculator_state.h"

#include "calculator_expression.h"
#include "exam/util/number_text.h"

CalculatorState::CalculatorState(QObject *parent)
    : QObject(parent)
{
}

void CalculatorState::onButtonClick(const QString &label)
{
    if (label == QLatin1String("AC"))
        setExpression(QString());
    else if (label == QLatin1String("<"))
        setExpression(_expression.left(_expression.size() - 1));
    else if (label == QLatin1String("="))
        calculate();
    else
        setExpression(_expression + label);
}

void CalculatorState::calculate()
{
    if (_expression.isEmpty())
        return;
    QString text = _expression;
    // The evaluator knows "*" but not the "x" of the display. The swap is made on a copy, so a
    // failed evaluation leaves the typed text as it was.
    text.replace(QLatin1Char('x'), QLatin1Char('*'));
    if (const auto value = CalculatorExpression::evaluate(text))
        setExpression(NumberText::ecmaScript(*value));
}

void CalculatorState::setExpression(const QString &text)
{
    if (text == _expression)
        return;
    _expression = text;
    emit expressionChanged();
}
