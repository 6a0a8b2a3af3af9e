/*
 * Gives the HTML code its text tools: finding white space in UTF-8, trimming, reading and writing
 * numbers, and escaping. `spaceLength` decides what counts as a space, and trimming, the blank
 * tests and `declarationValueAt` all rest on it; the number readers trim first and so accept the
 * same spaces. The functions keep no state. `trimmed` returns a view into the caller's text, which
 * must stay alive as long as the view is used.
 */
#include "html_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace htmltext {

// Returns how many bytes the space character at `i` takes, or 0 when there is none or the text has
// ended. Callers add the result to their index and stop at 0, so a change here alters every trim.
size_t spaceLength(std::string_view s, size_t i)
{
    if (i >= s.size())
        return 0;
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D))
        return 1;
    if (c < 0x80)
        return 0;
    // Gives 0 beyond the end, so a sequence cut off at the end of the text matches nothing and is
    // not read past.
    const auto at = [&](size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    if (c == 0xC2 && (at(i + 1) == 0x85 || at(i + 1) == 0xA0))
        return 2;
    if (c == 0xE1 && at(i + 1) == 0x9A && at(i + 2) == 0x80) // U+1680
        return 3;
    if (c == 0xE2 && at(i + 1) == 0x80) {
        const unsigned d = at(i + 2);
        if ((d >= 0x80 && d <= 0x8A) || d == 0xA8 || d == 0xA9 || d == 0xAF) // U+2000..200A, 2028, 2029, 202F
            return 3;
    }
    if (c == 0xE2 && at(i + 1) == 0x81 && at(i + 2) == 0x9F) // U+205F
        return 3;
    if (c == 0xE3 && at(i + 1) == 0x80 && at(i + 2) == 0x80) // U+3000
        return 3;
    if (c == 0xEF && at(i + 1) == 0xBB && at(i + 2) == 0xBF) // U+FEFF
        return 3;
    return 0;
}

// The length must equal the distance to `end`, so only a character that ends exactly there counts.
// For "a" and a no-break space `end` is 3: one byte back is A0, no match; two bytes back is C2 A0,
// so the result is 2.
size_t spaceLengthBefore(std::string_view s, size_t end)
{
    for (size_t n = 1; n <= 3 && n <= end; ++n) {
        if (spaceLength(s, end - n) == n)
            return n;
    }
    return 0;
}

std::string_view trimmed(std::string_view s)
{
    size_t begin = 0;
    while (size_t n = spaceLength(s, begin))
        begin += n;
    size_t end = s.size();
    // For a text of spaces only, `begin` has already reached the end, so this loop does not run
    // and the result is empty.
    while (end > begin) {
        const size_t n = spaceLengthBefore(s, end);
        if (n == 0)
            break;
        end -= n;
    }
    return s.substr(begin, end - begin);
}

bool isBlank(std::string_view s)
{
    return trimmed(s).empty();
}

bool isWhitespaceOnly(std::string_view s)
{
    // A no-break space is itself white space here, so removing it first changes nothing.
    return isBlank(s);
}

// Changes the bytes A to Z only, so multi-byte UTF-8 characters pass through intact.
std::string toLowerAscii(std::string_view s)
{
    std::string out(s);
    for (char &c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Returns the index just after the colon, or npos unless a declaration of this property starts at
// `pos`, that is, at 0 or after a ";". For " Width : 5px", position 0 and "width" the result is 8.
// It can equal the size of the style when nothing follows the colon.
size_t declarationValueAt(std::string_view style, size_t pos, std::string_view property)
{
    if (pos > style.size() || (pos > 0 && style[pos - 1] != ';'))
        return std::string_view::npos;
    size_t p = pos;
    while (size_t n = spaceLength(style, p))
        p += n;
    if (!equalsIgnoringAsciiCase(style.substr(p, property.size()), property))
        return std::string_view::npos;
    p += property.size();
    while (size_t n = spaceLength(style, p))
        p += n;
    // Requiring the colon here rejects longer names that merely begin with the property, such as
    // "width-x".
    if (p >= style.size() || style[p] != ':')
        return std::string_view::npos;
    return p + 1;
}

bool startsWith(std::string_view s, std::string_view p)
{
    return s.substr(0, p.size()) == p;
}

bool endsWith(std::string_view s, std::string_view p)
{
    return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

namespace {
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

// Stricter than `parseDecimal`: no sign, spaces or exponent, and digits on both sides of a point.
// "12" and "12.5" pass; ".5" and "12." do not.
bool isPlainNumber(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && isDigit(s[i]))
        ++i;
    if (i == 0)
        return false;
    if (i == s.size())
        return true;
    if (s[i] != '.')
        return false;
    const size_t fraction = ++i;
    while (i < s.size() && isDigit(s[i]))
        ++i;
    return i > fraction && i == s.size();
}

// The form is checked by hand first, because from_chars would also accept words such as "inf" and
// would stop quietly at trailing text. " +1.5e2 " gives 150, while "5px" gives nothing.
std::optional<double> parseDecimal(std::string_view text)
{
    const std::string_view s = trimmed(text);
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < s.size() && isDigit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i]))
            ++i, ++digits;
    }
    // The count covers both sides of the point, so ".5" and "5." are accepted but "." and "-" are
    // not.
    if (digits == 0)
        return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        size_t exponent = 0;
        while (i < s.size() && isDigit(s[i]))
            ++i, ++exponent;
        if (exponent == 0)
            return std::nullopt;
    }
    if (i != s.size())
        return std::nullopt;
    std::string_view number = s;
    // from_chars does not take a leading "+".
    if (!number.empty() && number[0] == '+')
        number.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // A number outside the range of a double, such as "1e999", is reported as an error here and
    // gives no value.
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long long> parseInteger(std::string_view text)
{
    std::string_view s = trimmed(text);
    if (!s.empty() && s[0] == '+')
        s.remove_prefix(1);
    if (s.empty() || (s[0] == '-' && s.size() == 1))
        return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be used up, so "12.5" gives nothing, as does a number too large for a
    // long long.
    if (error != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

void replaceAll(std::string &text, std::string_view from, std::string_view to)
{
    // An empty search text would be found at every position without moving forward, and the loop
    // below would not end.
    if (from.empty())
        return;
    size_t pos = text.find(from);
    if (pos == std::string::npos)
        return;
    // Built apart from `text`, so inserted text is not searched again: replacing "a" with "aa"
    // ends after one pass. It also lets `from` and `to` be views into `text`, which is unchanged
    // until the last line.
    std::string out;
    out.reserve(text.size());
    size_t last = 0;
    while (pos != std::string::npos) {
        out.append(text, last, pos - last);
        out.append(to);
        last = pos + from.size();
        pos = text.find(from, last);
    }
    out.append(text, last, std::string::npos);
    text = std::move(out);
}

void appendHtmlEscaped(std::string &out, std::string_view text, bool attribute)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            if (attribute)
                out += "&quot;";
            else
                out += c;
            break;
        // C2 is the first byte of several two-byte characters. Only C2 A0, the no-break space,
        // becomes an entity; otherwise this byte is copied and the next turn of the loop copies
        // its partner.
        case '\xC2':
            if (i + 1 < text.size() && text[i + 1] == '\xA0') {
                out += "&nbsp;";
                ++i;
            } else {
                out += c;
            }
            break;
        // Null bytes are dropped from the output.
        case '\0':
            break;
        default:
            out += c;
        }
    }
}

// At most three decimals and no trailing zeros: 2.5 gives "2.5" and 3 gives "3". Infinity and NaN
// give "0".
std::string formatNumber(double value)
{
    if (!std::isfinite(value))
        return "0";
    char buffer[64];
    const double rounded = std::round(value * 1000.0) / 1000.0;
    // Negative zero equals 0, so the test swaps it for a plain one: -0.0001 is written "0", not
    // "-0".
    std::snprintf(buffer, sizeof buffer, "%.3f", rounded == 0 ? 0.0 : rounded);
    std::string text(buffer);
    // The point stops this loop, so zeros of the whole part survive: "100.000" becomes "100." and
    // then "100".
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

} // namespace htmltext
