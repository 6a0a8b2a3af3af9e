#include "calculator_expression.h"

#include <muParser.h>

#include <cmath>

namespace {

// Characters the keys can type, and numbers as the keys type them: muparser itself would also
// read exponents, constants, functions and its other operators, which the calculator has not.
bool calculatorTypeable(const QString &text)
{
    int digits = 0;
    int points = 0;
    auto numberEnds = [&] {
        const bool ok = (digits == 0 && points == 0) || (digits > 0 && points <= 1);
        digits = points = 0;
        return ok;
    };
    for (const QChar c : text) {
        if (c.isDigit() && c.unicode() < 128) {
            ++digits;
        } else if (c == QLatin1Char('.')) {
            ++points;
        } else if (QStringLiteral("+-*/%").contains(c)) {
            if (!numberEnds())
                return false;
        } else {
            return false;
        }
    }
    return numberEnds();
}

double calculatorPlus(double v)
{
    return v;
}
double calculatorMinus(double v)
{
    return -v;
}
double calculatorModulo(double a, double b)
{
    return CalculatorExpression::remainder(a, b);
}

// One parser per thread, set up once: "%" among the products, the signs above them.
mu::Parser &calculatorParser()
{
    thread_local mu::Parser p;
    thread_local bool ready = false;
    if (!ready) {
        p.DefineOprt("%", calculatorModulo, mu::prMUL_DIV, mu::oaLEFT);
        p.DefineInfixOprt("-", calculatorMinus, mu::prMUL_DIV + 1);
        p.DefineInfixOprt("+", calculatorPlus, mu::prMUL_DIV + 1);
        ready = true;
    }
    return p;
}

}

namespace CalculatorExpression {

double remainder(double a, double b)
{
    const double r = std::fmod(a, b);
    return r < 0 ? r + std::fabs(b) : r;
}

std::optional<double> evaluate(const QString &text)
{
    if (text.isEmpty() || !calculatorTypeable(text))
        return std::nullopt;
    try {
        mu::Parser &p = calculatorParser();
        p.SetExpr(text.toStdString());
        return p.Eval();
    } catch (const mu::Parser::exception_type &) {
        return std::nullopt;
    }
}

}
