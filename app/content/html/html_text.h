#pragma once

#include <optional>
#include <string>
#include <string_view>

// Small text helpers shared by the HTML cleaning, the MathML converter, the table logic and the
// rich-text serialiser. All text is UTF-8.
namespace htmltext {

// Length in bytes of the white-space character that starts at `pos` (0 when there is none).
// White space is the Unicode White_Space set plus U+FEFF, so the no-break space counts.
size_t spaceLength(std::string_view text, size_t pos);
// Length in bytes of the white-space character that ends just before `end` (0 when there is none).
size_t spaceLengthBefore(std::string_view text, size_t end);

std::string_view trimmed(std::string_view text);
bool isBlank(std::string_view text);
// After removing every no-break space (U+00A0) and trimming white space, nothing is left.
bool isWhitespaceOnly(std::string_view text);

std::string toLowerAscii(std::string_view text);
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);
bool startsWith(std::string_view text, std::string_view prefix);
bool endsWith(std::string_view text, std::string_view suffix);

// "^\d+(\.\d+)?$" on ASCII digits.
bool isPlainNumber(std::string_view text);
// A decimal number: optional sign, digits with an optional fraction (or a fraction alone), an
// optional exponent, white space around allowed. Infinity and NaN are not numbers.
std::optional<double> parseDecimal(std::string_view text);
// An integer with optional sign and white space around; none when it does not fit in 64 bits.
std::optional<long long> parseInteger(std::string_view text);

// Inline style: where the value of a declaration of `property` (any case) that starts at `pos`
// begins, "(^|;)\s*<property>\s*:" matched at `pos` (the start or just after a ";"); npos when
// there is none there.
size_t declarationValueAt(std::string_view style, size_t pos, std::string_view property);

void replaceAll(std::string &text, std::string_view from, std::string_view to);
// Escapes &, <, > (and " when `attribute`) for HTML output; U+00A0 becomes &nbsp;.
void appendHtmlEscaped(std::string &out, std::string_view text, bool attribute = false);
// Shortest text of a number: 3, 2.5, 0.1.
std::string formatNumber(double value);

} // namespace htmltext
