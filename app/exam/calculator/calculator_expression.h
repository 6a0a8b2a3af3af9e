#pragma once

#include <QString>

#include <optional>

// The calculator's arithmetic: decimal numbers (digits with at most one decimal point), the
// two-operand "+" and "-" binding least, "*", "/" and "%" one level tighter, all left-associative;
// "%" is the remainder that is never negative (-7%3 is 2); a "+" or "-" at the start or after
// another operator is the sign of the next operand and binds tighter than every two-operand
// operator (5*-3 is -15, 5++3 is 8). Division by zero gives infinities and 0/0 NaN, as doubles do.
namespace CalculatorExpression {

// The value of the text, or nothing when it cannot be evaluated (a missing operand, a number with
// two decimal points, any other character such as a previous "Infinity" or "1e+21").
std::optional<double> evaluate(const QString &text);

// The non-negative remainder of a by b (NaN for b = 0).
double remainder(double a, double b);

}
