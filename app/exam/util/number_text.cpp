/*
 * Writes doubles as text and rounds them by working on their shortest round-trip decimal digits
 * rather than on binary arithmetic. ecmaScript() gets its digits and exponent from decompose() and
 * lays them out itself, while shortest() takes the library's form and only adds ".0".
 * roundedHalfAwayFromZero() rounds the decimal text digit by digit and reads it back as a double.
 * The functions keep no state.
 */
#include "number_text.h"

#include <charconv>
#include <cmath>

namespace {

// The shortest round-trip digits and exponent of a finite, non-zero magnitude: digits "15",
// exponent such that value = 0.d1d2... x 10^exponent (ECMAScript's n).
void decompose(double magnitude, std::string &digits, int &n)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    const std::string text(buffer, result.ptr);
    const std::size_t e = text.find('e');
    const std::string mantissa = text.substr(0, e);
    const int exponent = std::stoi(text.substr(e + 1));
    digits.clear();
    for (char c : mantissa)
        if (c != '.')
            digits.push_back(c);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    // Scientific form has one digit before the point and 0.d1d2... has none, hence the added 1:
    // 1500 is written "1.5e+03", giving digits "15" and n = 4.
    n = exponent + 1;
}

}

namespace NumberText {

QString shortest(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    // The library picks the shorter of plain and exponent form, so 12 comes as "12" and becomes
    // "12.0", while 100000 comes as "1e+05" and must not get a ".0" behind its exponent.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

QString ecmaScript(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    // Zero has to leave before decompose(), which expects a non-zero magnitude. Negative zero
    // compares equal to 0 and so loses its sign here.
    if (value == 0)
        return QStringLiteral("0");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    std::string digits;
    int n = 0;
    decompose(std::fabs(value), digits, n);
    const int k = int(digits.size());
    std::string out;
    // k digits with the point after the n-th: 1500 (k 2, n 4) gets two zeros appended, 12.5 (k 3,
    // n 2) is split after "12", and 0.00015 (n -3) gets three zeros after "0.".
    if (k <= n && n <= 21) {
        out = digits + std::string(std::size_t(n - k), '0');
    } else if (0 < n && n <= 21) {
        out = digits.substr(0, std::size_t(n)) + '.' + digits.substr(std::size_t(n));
    } else if (-6 < n && n <= 0) {
        out = "0." + std::string(std::size_t(-n), '0') + digits;
    } else {
        // One digit stands before the point, so the exponent is n - 1: 1.5e-7 has n = -6 and e =
        // -7. A single digit is written without a point, as in "1e+21".
        const int e = n - 1;
        const std::string exponent = (e < 0 ? "-" : "+") + std::to_string(std::abs(e));
        out = k == 1 ? digits + "e" + exponent : digits.substr(0, 1) + '.' + digits.substr(1) + "e" + exponent;
    }
    return sign + QString::fromStdString(out);
}

qint64 truncated(double value)
{
    // The value must be finite and fit a qint64, as the cast is undefined otherwise; -2.7 gives
    // -2.
    return qint64(std::trunc(value));
}

double roundedHalfAwayFromZero(double value, int decimals)
{
    if (!std::isfinite(value) || decimals < 0 || decimals > 15)
        return value;
    // Rounded as the number reads (its shortest decimal text), not as its binary value: 33.335
    // is a hair below 33.335 in binary, yet reads, and rounds, as 33.335 -> 33.34.
    char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    std::string text(buffer, written.ptr);
    std::size_t point = text.find('.');
    if (point == std::string::npos) {
        text += '.';
        point = text.size() - 1;
    }
    // The padding guarantees that the deciding digit exists: 2.5 at 0 decimals becomes "2.50", and
    // the digit right after the point, 5, rounds up.
    text.append(std::size_t(decimals + 1), '0');
    const bool up = text[point + std::size_t(decimals) + 1] >= '5';
    std::string digits = text.substr(0, point) + text.substr(point + 1, std::size_t(decimals));
    if (up) {
        // The carry turns trailing nines to zeros and raises the digit before them. When all are
        // nines a new leading 1 is needed: 9.995 at 2 decimals goes from "999" to "1000", read as
        // 10.00.
        int i = int(digits.size()) - 1;
        while (i >= 0 && digits[std::size_t(i)] == '9')
            digits[std::size_t(i--)] = '0';
        if (i < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[std::size_t(i)];
    }
    // The point is placed by counting from the end, so a digit gained by the carry does not shift
    // it.
    digits.insert(digits.size() - std::size_t(decimals), ".");
    double result = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), result);
    return value < 0 ? -result : result;
}

// The bounds apply to the unrounded value: 40.9 is low, 41 and 70.9 are middle, 71 is high.
PercentBand band(double percent)
{
    if (percent < 41)
        return PercentBand::low;
    if (percent >= 71)
        return PercentBand::high;
    return PercentBand::middle;
}

}
