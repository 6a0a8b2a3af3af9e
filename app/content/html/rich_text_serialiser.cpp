#include "rich_text_serialiser.h"

#include "html_dom.h"
#include "html_table.h"
#include "html_text.h"
#include "mathml_to_tex.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <unordered_set>
#include <utility>

using htmltext::formatNumber;

namespace {

// ---- placeholders ------------------------------------------------------------------------------

void appendPercentEncoded(std::string &out, std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '-'
            || byte == '.' || byte == '_' || byte == '~') {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        }
    }
}

std::optional<std::string> percentDecoded(std::string_view text)
{
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = digit(text[i + 1]);
        const int low = digit(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// ---- CSS ---------------------------------------------------------------------------------------

using Declarations = std::vector<std::pair<std::string, std::string>>;

// The declarations of a style attribute in order: names in lower case, values trimmed, any
// "!important" dropped. Semicolons inside quotes or parentheses do not split.
Declarations parseStyle(std::string_view style)
{
    Declarations out;
    size_t start = 0;
    int depth = 0;
    char quote = 0;
    for (size_t i = 0; i <= style.size(); ++i) {
        const char c = i < style.size() ? style[i] : ';';
        if (quote) {
            if (c == quote)
                quote = 0;
            if (i < style.size())
                continue;
        } else if (c == '"' || c == '\'') {
            quote = c;
            continue;
        } else if (c == '(') {
            ++depth;
            continue;
        } else if (c == ')') {
            depth = std::max(0, depth - 1);
            continue;
        }
        if (c != ';' || (depth > 0 && i < style.size()))
            continue;
        const std::string_view declaration = style.substr(start, i - start);
        start = i + 1;
        const size_t colon = declaration.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string name = htmltext::toLowerAscii(htmltext::trimmed(declaration.substr(0, colon)));
        std::string_view value = htmltext::trimmed(declaration.substr(colon + 1));
        const std::string lower = htmltext::toLowerAscii(value);
        const size_t important = lower.rfind("!important");
        if (important != std::string::npos && htmltext::isBlank(std::string_view(lower).substr(important + 10)))
            value = htmltext::trimmed(value.substr(0, important));
        if (!name.empty() && !value.empty())
            out.emplace_back(name, std::string(value));
    }
    return out;
}

const std::string *lastValue(const Declarations &declarations, std::string_view name)
{
    for (auto it = declarations.rbegin(); it != declarations.rend(); ++it) {
        if (it->first == name)
            return &it->second;
    }
    return nullptr;
}

// A length in pixels: px, pt, em (of the element's font size), rem (of the root's) or a bare 0.
std::optional<double> lengthPx(std::string_view text, double fontSize)
{
    const std::string value = htmltext::toLowerAscii(htmltext::trimmed(text));
    const auto number = [&](size_t unit) {
        return htmltext::parseDecimal(std::string_view(value).substr(0, value.size() - unit));
    };
    std::optional<double> result;
    if (htmltext::endsWith(value, "rem")) {
        if (auto n = number(3))
            result = *n * RichTextSerialiser::defaultFontSize;
    } else if (htmltext::endsWith(value, "px")) {
        result = number(2);
    } else if (htmltext::endsWith(value, "em")) {
        if (auto n = number(2))
            result = *n * fontSize;
    } else if (htmltext::endsWith(value, "pt")) {
        if (auto n = number(2))
            result = *n * 96.0 / 72.0;
    } else if (auto n = htmltext::parseDecimal(value); n && *n == 0) {
        result = 0.0;
    }
    if (result && (!std::isfinite(*result) || std::abs(*result) > 100000))
        return std::nullopt;
    return result;
}

std::optional<double> fontSizePx(std::string_view text, double parentSize)
{
    const std::string value = htmltext::toLowerAscii(htmltext::trimmed(text));
    static constexpr std::pair<std::string_view, double> keywords[] = {
        { "xx-small", 9 }, { "x-small", 10 }, { "small", 13 },    { "medium", 16 },
        { "large", 18 },   { "x-large", 24 }, { "xx-large", 32 }, { "xxx-large", 48 },
    };
    for (const auto &[keyword, size] : keywords) {
        if (value == keyword)
            return size;
    }
    if (value == "smaller")
        return parentSize / 1.2;
    if (value == "larger")
        return parentSize * 1.2;
    if (value == "inherit")
        return parentSize;
    std::optional<double> size;
    if (htmltext::endsWith(value, "%")) {
        if (auto n = htmltext::parseDecimal(std::string_view(value).substr(0, value.size() - 1)))
            size = *n * parentSize / 100.0;
    } else {
        size = lengthPx(value, parentSize);
    }
    if (!size || !std::isfinite(*size) || *size <= 0)
        return std::nullopt;
    return std::clamp(*size, 1.0, 1000.0);
}

// Line height as Qt reads it: a unitless factor becomes a percentage, em and rem become pixels.
std::optional<std::string> lineHeight(std::string_view text, double fontSize)
{
    const std::string value = htmltext::toLowerAscii(htmltext::trimmed(text));
    if (value == "normal")
        return std::string("100%");
    if (auto factor = htmltext::parseDecimal(value)) {
        if (*factor <= 0 || *factor > 100)
            return std::nullopt;
        return formatNumber(*factor * 100) + "%";
    }
    if (htmltext::endsWith(value, "%")) {
        auto n = htmltext::parseDecimal(std::string_view(value).substr(0, value.size() - 1));
        if (!n || *n <= 0 || *n > 10000)
            return std::nullopt;
        return formatNumber(*n) + "%";
    }
    if (auto px = lengthPx(value, fontSize); px && *px > 0)
        return formatNumber(std::max(1.0, std::round(*px))) + "px"; // whole pixels, as for font sizes
    return std::nullopt;
}

bool looksLikeColour(std::string_view token)
{
    if (token.empty())
        return false;
    if (token[0] == '#')
        return true;
    const std::string lower = htmltext::toLowerAscii(token);
    if (htmltext::startsWith(lower, "rgb") || htmltext::startsWith(lower, "hsl"))
        return true;
    if (lower == "none" || lower == "transparent" || lower == "inherit" || lower == "initial")
        return false;
    return std::all_of(lower.begin(), lower.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The colour of a background-color or background declaration, if any.
std::optional<std::string> backgroundColour(const Declarations &declarations)
{
    for (auto it = declarations.rbegin(); it != declarations.rend(); ++it) {
        if (it->first == "background-color")
            return looksLikeColour(it->second) ? std::optional<std::string>(it->second) : std::nullopt;
        if (it->first == "background") {
            std::string_view rest = it->second;
            // The first token outside parentheses that is a colour.
            size_t i = 0;
            while (i < rest.size()) {
                while (i < rest.size() && rest[i] == ' ')
                    ++i;
                size_t end = i;
                int depth = 0;
                while (end < rest.size() && (depth > 0 || rest[end] != ' ')) {
                    if (rest[end] == '(')
                        ++depth;
                    else if (rest[end] == ')')
                        --depth;
                    ++end;
                }
                const std::string_view token = rest.substr(i, end - i);
                if (looksLikeColour(token) && !htmltext::startsWith(htmltext::toLowerAscii(token), "url"))
                    return std::string(token);
                i = end;
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The four sides of a margin or padding after the element's declarations, in pixels.
struct Sides
{
    std::optional<double> top, right, bottom, left;
};

void applySides(Sides &sides, const Declarations &declarations, std::string_view property, double fontSize)
{
    const std::string prefix = std::string(property) + "-";
    for (const auto &[name, value] : declarations) {
        if (name == property) {
            std::vector<std::optional<double>> values;
            size_t i = 0;
            while (i < value.size()) {
                while (i < value.size() && value[i] == ' ')
                    ++i;
                size_t end = value.find(' ', i);
                if (end == std::string::npos)
                    end = value.size();
                if (end > i)
                    values.push_back(lengthPx(std::string_view(value).substr(i, end - i), fontSize));
                i = end;
            }
            if (values.empty() || values.size() > 4)
                continue;
            const auto at = [&](size_t k) { return values[std::min(k, values.size() - 1)]; };
            sides.top = at(0);
            sides.right = values.size() >= 2 ? at(1) : at(0);
            sides.bottom = values.size() >= 3 ? at(2) : at(0);
            sides.left = values.size() == 4 ? at(3) : sides.right;
        } else if (name == prefix + "top") {
            sides.top = lengthPx(value, fontSize);
        } else if (name == prefix + "right") {
            sides.right = lengthPx(value, fontSize);
        } else if (name == prefix + "bottom") {
            sides.bottom = lengthPx(value, fontSize);
        } else if (name == prefix + "left") {
            sides.left = lengthPx(value, fontSize);
        }
    }
}

// ---- elements ----------------------------------------------------------------------------------

bool isOneOf(std::string_view tag, std::initializer_list<std::string_view> tags)
{
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

bool isSkipped(std::string_view tag)
{
    return isOneOf(tag, { "head",     "title",    "meta",     "link",   "script",     "style",         "template",
                          "noscript", "iframe",   "object",   "embed",  "svg",        "video",         "audio",
                          "canvas",   "input",    "button",   "select", "textarea",   "option",        "optgroup",
                          "datalist", "map",      "area",     "source", "track",      "param",         "base",
                          "frame",    "frameset", "colgroup", "col",    "annotation", "annotation-xml" });
}

// An image whose source names the formula scheme: only the serialiser places formulas (from
// <math>), so one that the text brings with it is not drawn.
bool isFormulaSource(const std::string &source)
{
    return htmltext::startsWith(htmltext::toLowerAscii(htmltext::trimmed(source)), MathPlaceholder::scheme);
}

// The tag that Qt's rich text is given for an element.
std::string_view outputTag(std::string_view tag)
{
    static constexpr std::string_view same[] = {
        "p",          "div",    "span",    "b",    "strong", "i",   "em",    "u",   "s",    "code", "tt",
        "pre",        "kbd",    "samp",    "var",  "cite",   "dfn", "small", "big", "dl",   "dt",   "dd",
        "blockquote", "center", "address", "nobr", "a",      "img", "br",    "hr",  "font",
    };
    for (std::string_view known : same) {
        if (known == tag)
            return known;
    }
    if (tag == "del" || tag == "strike")
        return "s";
    // Lists are written as indented blocks with their markers as text (see list markers below).
    if (tag == "ul" || tag == "ol" || tag == "li")
        return "div";
    if (tag == "ins")
        return "u";
    if (isOneOf(tag,
                { "section", "article", "aside", "header", "footer", "main", "nav", "figure", "figcaption", "details",
                  "summary", "form", "fieldset", "legend", "hgroup", "menu", "dir", "caption" }))
        return "div";
    return "span";
}

bool isBlockTag(std::string_view outTag)
{
    return isOneOf(outTag,
                   { "p", "div", "li", "blockquote", "pre", "center", "address", "dd", "dt", "ul", "ol", "dl", "hr" });
}

// An element that Qt's rich text is given as a block: the inline content around it is in runs.
bool isBlockNode(const HtmlNode *node)
{
    if (!node->isElement() || isSkipped(node->tag()))
        return false;
    const std::string &tag = node->tag();
    const bool heading = tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6';
    return tag == "table" || heading || isBlockTag(outputTag(tag));
}

// Containers that a top-level table may sit in and still get its own box: the run around it is
// closed before the table and opened again after it.
bool isSplittable(std::string_view tag)
{
    return isOneOf(tag,
                   { "div", "section", "article", "main", "header", "footer", "aside", "center", "figure", "form" });
}

// ---- list markers ------------------------------------------------------------------------------

// Qt draws a list item's bullet or number at the top of its first line, apart from a line that a
// formula or a picture makes taller, and Qt Quick's text items draw a bullet for every item of a
// list whatever style the list gives. The serialiser writes no list: a list is a block indented as
// Qt indents one, each item a block whose marker is text at the start of its first line, hung into
// that indent. The marker stands on the line's baseline whatever the line holds.
// How far each level of a list is indented: the indent Qt gives one.
constexpr double listIndentPx = 40;

struct ListLevel
{
    std::string type; // disc, circle, square, none, decimal, lower-alpha, upper-alpha, lower-roman, upper-roman
    long long next = 1;
};

std::string listStyleType(std::string_view value)
{
    const std::string type = htmltext::toLowerAscii(htmltext::trimmed(value));
    if (type == "lower-latin")
        return "lower-alpha";
    if (type == "upper-latin")
        return "upper-alpha";
    if (isOneOf(type,
                { "disc", "circle", "square", "none", "decimal", "lower-alpha", "upper-alpha", "lower-roman",
                  "upper-roman" }))
        return type;
    return {};
}

std::string romanNumeral(long long number)
{
    static constexpr std::pair<int, const char *> parts[] = { { 1000, "m" }, { 900, "cm" }, { 500, "d" }, { 400, "cd" },
                                                              { 100, "c" },  { 90, "xc" },  { 50, "l" },  { 40, "xl" },
                                                              { 10, "x" },   { 9, "ix" },   { 5, "v" },   { 4, "iv" },
                                                              { 1, "i" } };
    std::string out;
    for (const auto &[value, letters] : parts) {
        while (number >= value) {
            out += letters;
            number -= value;
        }
    }
    return out;
}

std::string alphabetic(long long number)
{
    std::string out;
    while (number > 0) {
        --number;
        out.insert(out.begin(), char('a' + number % 26));
        number /= 26;
    }
    return out;
}

// The marker of an item: a bullet, or the number with its full stop (in decimal where the list's
// numbering has none for it).
std::string listMarker(const std::string &type, long long number)
{
    if (type == "disc")
        return "\u2022";
    if (type == "circle")
        return "\u25E6";
    if (type == "square")
        return "\u25AA";
    if (type == "none")
        return {};
    std::string text;
    if (number > 0 && number < 4000 && (type == "lower-roman" || type == "upper-roman"))
        text = romanNumeral(number);
    else if (number > 0 && (type == "lower-alpha" || type == "upper-alpha"))
        text = alphabetic(number);
    else
        text = std::to_string(number);
    if (type == "upper-roman" || type == "upper-alpha") {
        for (char &c : text)
            c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    return text + ".";
}

// How wide the marker and the no-break space after it are in the application's typeface, in em:
// the item's first line hangs into the indent by this much, so that its text starts where its
// other lines do.
double markerWidthEm(const std::string &marker)
{
    double width = 0.28; // the no-break space
    for (size_t i = 0; i < marker.size();) {
        const auto byte = static_cast<unsigned char>(marker[i]);
        if (byte < 0x80) {
            const char c = marker[i];
            width += c == '.'                                 ? 0.23
                : c == 'i' || c == 'l' || c == 'I'            ? 0.3
                : c == 'm' || c == 'M'                        ? 0.9
                : std::isupper(static_cast<unsigned char>(c)) ? 0.7
                                                              : 0.61;
            ++i;
        } else {
            // A bullet: U+2022 is narrow, the circle and the square wider.
            width += marker.compare(i, 3, "\u2022") == 0 ? 0.35 : 0.63;
            i += byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        }
    }
    return width;
}

struct Context
{
    double fontSize = RichTextSerialiser::defaultFontSize;
    std::string color;
    bool inCell = false;
};

struct Output
{
    std::string html;
    std::vector<std::string> ids;
    std::vector<std::string> links;
    bool hasContent = false;
    // What the lines hold: text (a break's line counts as text), pictures (formulas included).
    bool hasText = false;
    bool hasPicture = false;
};

void appendAttribute(std::string &out, std::string_view name, std::string_view value)
{
    out += ' ';
    out += name;
    out += "=\"";
    htmltext::appendHtmlEscaped(out, value, true);
    out += '"';
}

void appendStyle(std::string &out, const Declarations &declarations)
{
    if (declarations.empty())
        return;
    std::string style;
    for (const auto &[name, value] : declarations) {
        style += name;
        style += ": ";
        style += value;
        style += "; ";
    }
    style.resize(style.size() - 2);
    appendAttribute(out, "style", style);
}

std::string px(double value)
{
    return formatNumber(value) + "px";
}

// Qt reads only whole pixels in a font size.
std::string fontPx(double value)
{
    return formatNumber(std::max(1.0, std::round(value))) + "px";
}

// The largest width or height a table or cell is given, in logical pixels.
constexpr double maxTableSide = 100000;

class Writer
{
public:
    std::vector<RichTextBlock> blocks;
    Output run;
    std::vector<std::pair<std::string, std::string>> chain; // start and end tags of the open containers
    Context body;

    void node(const HtmlNode *node, const Context &parent, Output &out, bool splittable);
    void children(const HtmlNode *node, const Context &context, Output &out, bool splittable)
    {
        for (const auto &child : node->children())
            this->node(child.get(), context, out, splittable);
    }
    void element(const HtmlNode *element, const Context &parent, Output &out, bool splittable);
    // While a top-level table is written: the heights the cells of it and of the tables nested in
    // it state, and the number of tables written so far.
    std::vector<RichTextBlock::CellHeight> *cellHeights = nullptr;
    int tablesWritten = 0;
    // The number of times the run was closed around a top-level table.
    int runsClosed = 0;
    // The lists open around the element written, innermost last.
    std::vector<ListLevel> lists;
    // The marker of the list item just opened, for the first run of its content to start with.
    std::string pendingMarker;

    // The line heights of a block: 160 % for lines of text, the picture's own height for a line
    // that holds only pictures.
    static constexpr const char *textLine = "160%";
    static constexpr const char *pictureLine = "100%";
    // The line heights a block gives to its lines of text (none: as high as their content) and to
    // its lines of pictures alone.
    struct LineHeights
    {
        std::string text;
        std::string pictures;
    };
    void blockChildren(const HtmlNode *node, const Context &context, Output &out, bool splittable,
                       const LineHeights &heights);
    void inlineRun(const HtmlNode *node, size_t from, size_t to, const Context &context, Output &out, bool splittable,
                   const LineHeights &heights, bool ownBlock);
    // What the lines of an element's content hold: the output's marks are cleared before it, and
    // after it set back (a block or a cell: its lines are not its container's) or merged.
    struct Lines
    {
        bool text;
        bool picture;
        int runsClosed;
    };
    Lines beginLines(Output &out) const
    {
        const Lines before { out.hasText, out.hasPicture, runsClosed };
        out.hasText = out.hasPicture = false;
        return before;
    }
    // Whether the content since beginLines() held pictures and no text, in the same run.
    bool endLines(Output &out, const Lines &before, bool ownLines) const
    {
        if (runsClosed != before.runsClosed)
            return false; // the element's start went out with a closed run
        const bool pictures = out.hasPicture && !out.hasText;
        if (ownLines) {
            out.hasText = before.text;
            out.hasPicture = before.picture;
        } else {
            out.hasText = out.hasText || before.text;
            out.hasPicture = out.hasPicture || before.picture;
        }
        return pictures;
    }

    void table(const HtmlNode *table, const Context &parent, Output &out);
    void topLevelTable(const HtmlNode *table, const Context &parent);
    void finish();

private:
    static Context contextOf(const Declarations &declarations, const Context &parent);
    void anchor(const HtmlNode *element, Output &out);
    RichTextBlock block(RichTextBlock::Kind kind, Output &&output, const Context &context) const;
};

Context Writer::contextOf(const Declarations &declarations, const Context &parent)
{
    Context context = parent;
    // Every element has the stylesheet's font size unless its own style sets one.
    context.fontSize = RichTextSerialiser::defaultFontSize;
    if (const std::string *size = lastValue(declarations, "font-size")) {
        if (auto resolved = fontSizePx(*size, parent.fontSize))
            context.fontSize = *resolved;
    }
    if (const std::string *color = lastValue(declarations, "color"))
        context.color = *color;
    return context;
}

void Writer::anchor(const HtmlNode *element, Output &out)
{
    if (const std::string *id = element->attribute("id"); id && !id->empty()) {
        out.html += "<a";
        appendAttribute(out.html, "name", *id);
        out.html += "></a>";
        out.ids.push_back(*id);
    }
}

// The children of a block. A break at the end of a block ends the line it follows, as in HTML;
// Qt would draw one more, empty line for it. A block holding only a break keeps one line.
void Writer::blockChildren(const HtmlNode *node, const Context &context, Output &out, bool splittable,
                           const LineHeights &heights)
{
    const auto &nodes = node->children();
    size_t last = nodes.size();
    while (last > 0 && nodes[last - 1]->isText() && htmltext::isBlank(nodes[last - 1]->text()))
        --last;
    size_t end = nodes.size();
    if (last > 0 && nodes[last - 1]->isElement("br") && !nodes[last - 1]->hasAttribute("id")) {
        if (last == 1) {
            out.html += "&nbsp;";
            out.hasContent = out.hasText = true;
            return;
        }
        end = last - 1;
    }
    // The inline content between the child blocks, in runs.
    bool afterBlock = false;
    for (size_t i = 0; i < end;) {
        if (isBlockNode(nodes[i].get())) {
            this->node(nodes[i].get(), context, out, splittable);
            afterBlock = true;
            ++i;
            continue;
        }
        size_t runEnd = i + 1;
        while (runEnd < end && !isBlockNode(nodes[runEnd].get()))
            ++runEnd;
        inlineRun(node, i, runEnd, context, out, splittable, heights, afterBlock);
        i = runEnd;
    }
}

// Children from to to of a block, inline content. Qt's rich text gives what follows a child block
// none of the block's line heights (a picture may even go on the child's last line), and a block
// has one line height for all its lines. So a run after a child block (ownBlock) is given a block
// of its own, and a run whose lines (between its breaks) are lines of pictures alone beside lines
// of text gives each line a block: a line of pictures alone is as high as its pictures, a line of
// text or of text and pictures has the text's line height. A run before any child block holds the
// block's own lines.
void Writer::inlineRun(const HtmlNode *node, size_t from, size_t to, const Context &context, Output &out,
                       bool splittable, const LineHeights &heights, bool ownBlock)
{
    struct Line
    {
        size_t start = 0;
        size_t end = 0; // before the break that ends it
        bool text = false;
        bool pictures = false;
    };
    const auto &nodes = node->children();
    const size_t startAt = out.html.size();
    const bool hadContent = out.hasContent;
    out.hasContent = false;
    const Lines before = beginLines(out);
    const bool holdsSomething = std::any_of(nodes.begin() + from, nodes.begin() + to, [](const auto &n) {
        return n->isElement() ? !isSkipped(n->tag()) : n->isText() && !htmltext::isBlank(n->text());
    });
    if (!pendingMarker.empty() && holdsSomething) {
        // The marker of the list item this run begins: text on its first line.
        out.html += pendingMarker;
        pendingMarker.clear();
        out.hasContent = out.hasText = true;
    }
    std::vector<Line> lines;
    Line line { startAt };
    bool text = false;
    bool pictures = false;
    const auto endLine = [&](size_t end) {
        line.end = end;
        line.text = out.hasText;
        line.pictures = out.hasPicture;
        text = text || out.hasText;
        pictures = pictures || out.hasPicture;
        out.hasText = out.hasPicture = false;
        lines.push_back(line);
        line = Line { out.html.size() };
    };
    for (size_t k = from; k < to; ++k) {
        const HtmlNode *child = nodes[k].get();
        const size_t at = out.html.size();
        this->node(child, context, out, splittable);
        if (child->isElement("br")) {
            // The break's anchor stays on the line it ends.
            const size_t tag = out.html.rfind("<br");
            endLine(tag != std::string::npos && tag >= at ? tag : out.html.size());
        }
    }
    endLine(out.html.size());
    const bool runContent = out.hasContent;
    out.hasContent = hadContent || runContent;
    out.hasText = text;
    out.hasPicture = pictures;
    const bool closed = runsClosed != before.runsClosed;
    const bool picturesAlone = endLines(out, before, ownBlock);
    if (closed || (!text && !pictures))
        return;
    const bool mixed =
        text && std::any_of(lines.begin(), lines.end(), [](const Line &l) { return l.pictures && !l.text; });
    if (!mixed && !ownBlock)
        return;
    const auto open = [](std::string &html, const std::string &lineHeight) {
        Declarations style {
            { "margin-top", "0px" }, { "margin-right", "0px" }, { "margin-bottom", "0px" }, { "margin-left", "0px" }
        };
        if (!lineHeight.empty())
            style.emplace_back("line-height", lineHeight);
        html += "<div";
        appendStyle(html, style);
        html += '>';
    };
    std::string written;
    if (!mixed) {
        open(written, picturesAlone ? heights.pictures : heights.text);
        written.append(out.html, startAt);
        written += "</div>";
    } else {
        for (size_t j = 0; j < lines.size(); ++j) {
            const Line &l = lines[j];
            const std::string_view html = std::string_view(out.html).substr(l.start, l.end - l.start);
            if (!l.text && !l.pictures && j + 1 == lines.size()) {
                written += html; // what follows the last break: no line of its own
                continue;
            }
            open(written, l.pictures && !l.text ? heights.pictures : heights.text);
            written += html;
            if (!l.text && !l.pictures)
                written += "&nbsp;"; // the empty line between two breaks
            written += "</div>";
        }
    }
    out.html.replace(startAt, std::string::npos, written);
}

void Writer::node(const HtmlNode *n, const Context &parent, Output &out, bool splittable)
{
    if (n->isText()) {
        if (!htmltext::isBlank(n->text()))
            out.hasContent = out.hasText = true;
        htmltext::appendHtmlEscaped(out.html, n->text());
        return;
    }
    if (n->isElement())
        element(n, parent, out, splittable);
}

void Writer::element(const HtmlNode *e, const Context &parent, Output &out, bool splittable)
{
    const std::string &tag = e->tag();
    if (isSkipped(tag) || (tag == "img" && isFormulaSource(e->attributeOr("src"))))
        return;
    if (tag == "math") {
        MathPlaceholder math;
        math.tex = MathmlToTex::mathElementToTex(e);
        const Context context = contextOf(parseStyle(e->attributeOr("style")), parent);
        math.fontSize = context.fontSize;
        math.color = context.color;
        MathPlaceholder::markPlaced(math.tex);
        anchor(e, out);
        out.html += "<img";
        appendAttribute(out.html, "src", math.source());
        out.html += " />";
        out.hasContent = out.hasPicture = true;
        return;
    }
    if (tag == "sup" || tag == "sub") {
        const Context context = contextOf(parseStyle(e->attributeOr("style")), parent);
        anchor(e, out);
        // Qt draws raised and lowered text at two thirds of its font size: ask for half as much
        // again so that it shows at the intended size.
        Declarations style { { "font-size", fontPx(RichTextSerialiser::supSubFontSize * 3 / 2) },
                             { "vertical-align", tag == "sup" ? "super" : "sub" } };
        if (!context.color.empty() && context.color != parent.color)
            style.emplace_back("color", context.color);
        out.html += "<span";
        appendStyle(out.html, style);
        out.html += '>';
        const std::string text = e->textContent();
        if (!htmltext::isBlank(text))
            out.hasContent = out.hasText = true;
        htmltext::appendHtmlEscaped(out.html, text);
        out.html += "</span>";
        return;
    }
    if (tag == "mstyle") {
        children(e, parent, out, false);
        return;
    }
    if (tag == "table") {
        if (splittable && &out == &run)
            topLevelTable(e, parent);
        else
            table(e, parent, out);
        return;
    }

    const Declarations declarations = parseStyle(e->attributeOr("style"));
    const Context context = contextOf(declarations, parent);
    // Qt sizes its headings from the document's default font whatever their style says: a heading
    // is written as a bold paragraph with the margins a heading has.
    const int heading = tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6' ? tag[1] - '0' : 0;
    const std::string_view outTag = tag == "body" || tag == "html" ? std::string_view("div")
        : heading                                                  ? std::string_view("p")
                                                                   : outputTag(tag);
    const bool block = isBlockTag(outTag);
    const bool list = tag == "ul" || tag == "ol";
    std::string marker;
    if (list) {
        ListLevel level;
        if (const std::string *type = lastValue(declarations, "list-style-type"))
            level.type = listStyleType(*type);
        if (level.type.empty()) {
            const std::string attribute = e->attributeOr("type");
            if (tag == "ol")
                level.type = attribute == "a" ? "lower-alpha"
                    : attribute == "A"        ? "upper-alpha"
                    : attribute == "i"        ? "lower-roman"
                    : attribute == "I"        ? "upper-roman"
                                              : "decimal";
            else
                level.type = listStyleType(attribute);
        }
        if (level.type.empty()) {
            const auto bullets = std::count_if(lists.begin(), lists.end(), [](const ListLevel &l) {
                return l.type == "disc" || l.type == "circle" || l.type == "square";
            });
            level.type = bullets == 0 ? "disc" : bullets == 1 ? "circle" : "square";
        }
        if (tag == "ol") {
            if (const std::string *start = e->attribute("start")) {
                if (auto n = htmltext::parseInteger(htmltext::trimmed(*start)))
                    level.next = *n;
            }
        }
        lists.push_back(level);
    } else if (tag == "li" && !lists.empty()) {
        ListLevel &level = lists.back();
        if (const std::string *value = e->attribute("value")) {
            if (auto n = htmltext::parseInteger(htmltext::trimmed(*value)))
                level.next = *n;
        }
        std::string type = level.type;
        if (const std::string *own = lastValue(declarations, "list-style-type"); own && !listStyleType(*own).empty())
            type = listStyleType(*own);
        marker = listMarker(type, level.next);
        ++level.next;
    }

    Declarations style;
    // The index in style of the line height given to text lines, when the element sets none.
    std::optional<size_t> textLineHeight;
    if (context.fontSize != parent.fontSize || heading || isOneOf(outTag, { "small", "big" }))
        style.emplace_back("font-size", fontPx(context.fontSize));
    static constexpr std::string_view passed[] = { "color",       "font-weight",     "font-style",
                                                   "font-family", "text-decoration", "text-transform" };
    for (std::string_view name : passed) {
        if (const std::string *value = lastValue(declarations, name))
            style.emplace_back(std::string(name), *value);
        else if (heading && name == "font-weight")
            style.emplace_back("font-weight", "bold");
    }
    if (auto background = backgroundColour(declarations))
        style.emplace_back("background-color", *background);
    if (!block) {
        if (const std::string *align = lastValue(declarations, "vertical-align")) {
            const std::string value = htmltext::toLowerAscii(*align);
            if (isOneOf(value, { "super", "sub", "middle", "top", "bottom", "baseline" }))
                style.emplace_back("vertical-align", value);
        }
    }
    if (const std::string *space = lastValue(declarations, "white-space"))
        style.emplace_back("white-space", *space);
    // The line heights of the lines the block's children are given blocks for.
    LineHeights heights { textLine, pictureLine };
    if (block) {
        Sides margin;
        static constexpr double headingMargins[] = { 0, 0.67, 0.83, 1, 1.33, 1.67, 2.33 }; // em, by level
        if (heading)
            margin = { headingMargins[heading] * context.fontSize, std::nullopt,
                       headingMargins[heading] * context.fontSize, std::nullopt };
        else if (tag == "ul" || tag == "li")
            margin = { 4.0, 0.0, 4.0, 0.0 };
        else if (tag == "ol") // the margins Qt gives a list of its own: none inside another
            margin = lists.size() > 1 ? Sides { 0.0, 0.0, 0.0, 0.0 } : Sides { 12.0, 0.0, 12.0, 0.0 };
        else if (outTag == "p")
            margin = context.inCell ? Sides { 0.0, 0.0, 0.0, 0.0 } : Sides { 1.0, std::nullopt, 1.0, std::nullopt };
        else if (outTag == "div")
            margin = { 0.0, 0.0, 0.0, 0.0 };
        else if (tag == "hr")
            margin = { 0.1, std::nullopt, 0.1, std::nullopt };
        applySides(margin, declarations, "margin", context.fontSize);
        // Qt has no padding on blocks: it becomes margin on the same side.
        Sides padding;
        applySides(padding, declarations, "padding", context.fontSize);
        const auto add = [](std::optional<double> &side, std::optional<double> extra) {
            if (extra && *extra > 0)
                side = side.value_or(0) + *extra;
        };
        add(margin.top, padding.top);
        add(margin.right, padding.right);
        add(margin.bottom, padding.bottom);
        add(margin.left, padding.left);
        if (list) // the indent Qt gives each level of a list
            margin.left = margin.left.value_or(0) + listIndentPx;
        const std::pair<const char *, std::optional<double>> sides[] = { { "margin-top", margin.top },
                                                                         { "margin-right", margin.right },
                                                                         { "margin-bottom", margin.bottom },
                                                                         { "margin-left", margin.left } };
        for (const auto &[name, value] : sides) {
            if (value)
                style.emplace_back(name, px(*value));
        }
        std::optional<std::string> height;
        if (const std::string *own = lastValue(declarations, "line-height"))
            height = lineHeight(*own, context.fontSize);
        if (!height)
            textLineHeight = style.size();
        else
            heights = { *height, *height };
        style.emplace_back("line-height", height.value_or(textLine));
        if (const std::string *align = lastValue(declarations, "text-align"))
            style.emplace_back("text-align", *align);
        if (const std::string *indent = lastValue(declarations, "text-indent")) {
            if (auto value = lengthPx(*indent, context.fontSize))
                style.emplace_back("text-indent", px(*value));
        } else if (!marker.empty()) {
            style.emplace_back("text-indent", px(-markerWidthEm(marker) * context.fontSize));
        }
    }

    std::string start = "<" + std::string(outTag);
    if (block) {
        if (const std::string *align = e->attribute("align"))
            appendAttribute(start, "align", *align);
    }
    if (outTag == "a") {
        if (const std::string *href = e->attribute("href")) {
            appendAttribute(start, "href", *href);
            if (!htmltext::isBlank(*href))
                out.links.push_back(*href);
        }
        if (const std::string *name = e->attribute("name"); name && !name->empty()) {
            appendAttribute(start, "name", *name);
            out.ids.push_back(*name);
        }
    } else if (outTag == "img") {
        appendAttribute(start, "src", e->attributeOr("src"));
        // The view's image rule names some images by their alternative text.
        if (const std::string *alt = e->attribute("alt"))
            appendAttribute(start, "alt", *alt);
        for (const char *side : { "width", "height" }) {
            const std::optional<std::string> css = HtmlTable::styleProperty(e->attributeOr("style"), side);
            std::optional<double> size = css ? lengthPx(*css, context.fontSize) : std::nullopt;
            if (!size) {
                if (const std::string *attribute = e->attribute(side))
                    size = htmltext::parseDecimal(*attribute);
            }
            if (size && *size > 0)
                appendAttribute(start, side, formatNumber(*size));
        }
        out.hasContent = out.hasPicture = true;
    } else if (outTag == "font") {
        for (const char *name : { "color", "face" }) {
            if (const std::string *value = e->attribute(name))
                appendAttribute(start, name, *value);
        }
    } else if (outTag == "br" || outTag == "hr") {
        out.hasContent = true;
    }
    const std::string opening = start;
    appendStyle(start, style);
    if (outTag == "br" || outTag == "hr" || outTag == "img") {
        anchor(e, out);
        out.html += start + " />";
        return;
    }
    start += '>';
    const std::string end = "</" + std::string(outTag) + ">";
    const size_t startAt = out.html.size();
    out.html += start;
    anchor(e, out);
    const bool split = splittable && &out == &run && (tag == "body" || isSplittable(tag));
    if (split)
        chain.emplace_back(start, end);
    const Lines before = beginLines(out);
    if (!marker.empty()) {
        pendingMarker.clear();
        htmltext::appendHtmlEscaped(pendingMarker, marker);
        pendingMarker += "&nbsp;";
    }
    if (block || tag == "body")
        blockChildren(e, context, out, split, heights);
    else
        children(e, context, out, split);
    if (tag == "li")
        pendingMarker.clear(); // an item with no line of its own shows none
    if (list)
        lists.pop_back();
    if (split)
        chain.pop_back();
    if (endLines(out, before, block) && textLineHeight) {
        // Qt multiplies each line of the block by its line height, a picture's line too: a block
        // of pictures alone has lines as high as its pictures.
        style[*textLineHeight].second = pictureLine;
        std::string pictures = opening;
        appendStyle(pictures, style);
        pictures += '>';
        out.html.replace(startAt, start.size(), pictures);
    }
    // A closed run may have been opened again with this element's start tag.
    out.html += end;
}

RichTextBlock Writer::block(RichTextBlock::Kind kind, Output &&output, const Context &context) const
{
    RichTextBlock result;
    result.kind = kind;
    const bool pictures = output.hasPicture && !output.hasText;
    Declarations style { { "font-size", fontPx(context.fontSize) },
                         { "line-height", pictures ? pictureLine : textLine } };
    if (!context.color.empty())
        style.emplace_back("color", context.color);
    result.html = "<html><body";
    appendStyle(result.html, style);
    result.html += '>';
    result.html += output.html;
    result.html += "</body></html>";
    result.ids = std::move(output.ids);
    result.links = std::move(output.links);
    return result;
}

void Writer::topLevelTable(const HtmlNode *e, const Context &parent)
{
    pendingMarker.clear(); // a list item that begins with a table shows no marker in a cell
    // Close the run around the table; an empty run hands its anchors on to the table.
    std::vector<std::string> carriedIds;
    std::string carriedAnchors;
    if (run.hasContent) {
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            run.html += it->second;
        blocks.push_back(block(RichTextBlock::Kind::Text, std::move(run), body));
    } else {
        carriedIds = std::move(run.ids);
        for (const std::string &id : carriedIds) {
            carriedAnchors += "<a";
            appendAttribute(carriedAnchors, "name", id);
            carriedAnchors += "></a>";
        }
    }
    run = Output();
    ++runsClosed;

    Output table;
    table.html = carriedAnchors;
    table.ids = std::move(carriedIds);
    std::vector<RichTextBlock::CellHeight> cellHeights;
    this->cellHeights = &cellHeights;
    tablesWritten = 0;
    this->table(e, parent, table);
    this->cellHeights = nullptr;
    if (!table.html.empty()) {
        blocks.push_back(block(RichTextBlock::Kind::Table, std::move(table), parent));
        blocks.back().cellHeights = std::move(cellHeights);
    }

    for (const auto &[start, end] : chain)
        run.html += start;
}

void Writer::finish()
{
    if (run.hasContent)
        blocks.push_back(block(RichTextBlock::Kind::Text, std::move(run), body));
    else if (!run.ids.empty())
        blocks.push_back(block(RichTextBlock::Kind::Text, std::move(run), body));
}

void Writer::table(const HtmlNode *e, const Context &parent, Output &out)
{
    pendingMarker.clear(); // a list item that begins with a table shows no marker in a cell
    const Declarations declarations = parseStyle(e->attributeOr("style"));
    const Context context = contextOf(declarations, parent);
    const bool own = HtmlTable::shouldUseAppRenderer(e);
    const HtmlTable::Grid grid = HtmlTable::layout(e);
    anchor(e, out);
    if (own && grid.rows.empty())
        return; // an empty box of no size

    if (!own) {
        for (const auto &child : e->children()) {
            if (!child->isElement("caption"))
                continue;
            Context captionContext = context;
            out.html += "<div align=\"center\" style=\"margin-top: 0px; margin-bottom: 0px; line-height: 160%\">";
            children(child.get(), captionContext, out, false);
            out.html += "</div>";
        }
    }

    Declarations tableStyle { { "border-collapse", "collapse" },
                              { "border-color", "#9e9e9e" },
                              { "border-style", "solid" } };
    if (context.fontSize != parent.fontSize)
        tableStyle.emplace_back("font-size", fontPx(context.fontSize));
    if (const std::string *color = lastValue(declarations, "color"))
        tableStyle.emplace_back("color", *color);
    out.html += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\"";
    if (own) {
        const HtmlTable::ResolvedDimensions size = HtmlTable::elementDimensions(e, HtmlTable::availableWidth);
        if (size.width && *size.width >= 1)
            appendAttribute(out.html, "width", formatNumber(std::min(*size.width, maxTableSide)));
        else
            appendAttribute(out.html, "width", "100%");
        // Qt's rich text draws the table exactly this high; the view lets one whose content needs
        // more grow to it.
        if (size.height && *size.height >= 1)
            appendAttribute(out.html, "height", formatNumber(std::min(*size.height, maxTableSide)));
    }
    if (auto background = backgroundColour(declarations))
        appendAttribute(out.html, "bgcolor", *background);
    appendStyle(out.html, tableStyle);
    out.html += '>';
    out.hasContent = true;
    // Qt's rich text makes no table of one without cells.
    const int tableIndex = grid.columns > 0 ? tablesWritten++ : -1;

    const std::string share = grid.columns > 0 ? formatNumber(100.0 / grid.columns) + "%" : std::string();
    size_t next = 0;
    for (size_t r = 0; r < grid.rows.size(); ++r) {
        const HtmlNode *row = grid.rows[r];
        const Declarations rowDeclarations = parseStyle(row->attributeOr("style"));
        std::optional<std::string> rowBackground = backgroundColour(rowDeclarations);
        if (!rowBackground && row->hasAttribute("bgcolor"))
            rowBackground = row->attributeOr("bgcolor");
        out.html += "<tr>";
        anchor(row, out);
        while (next < grid.cells.size() && grid.cells[next].row == static_cast<int>(r)) {
            const HtmlTable::GridCell &cell = grid.cells[next++];
            const HtmlNode *element = cell.element;
            const Declarations cellDeclarations = parseStyle(element->attributeOr("style"));
            Context cellContext = contextOf(cellDeclarations, context);
            cellContext.inCell = true;
            const bool header = element->tag() == "th";
            std::string start = header ? "<th" : "<td";
            if (cell.columnSpan > 1)
                appendAttribute(start, "colspan", std::to_string(cell.columnSpan));
            if (cell.rowSpan > 1)
                appendAttribute(start, "rowspan", std::to_string(cell.rowSpan));
            if (own && cell.columnSpan == 1)
                appendAttribute(start, "width", share);
            if (own && cellHeights) {
                const HtmlTable::ResolvedDimensions size =
                    HtmlTable::elementDimensions(element, HtmlTable::availableWidth, false);
                if (size.height && *size.height >= 1)
                    cellHeights->push_back({ tableIndex, cell.row, cell.column, std::min(*size.height, maxTableSide) });
            }

            std::string vertical;
            if (const std::string *value = lastValue(cellDeclarations, "vertical-align"))
                vertical = htmltext::toLowerAscii(*value);
            else if (const std::string *value = element->attribute("valign"))
                vertical = htmltext::toLowerAscii(htmltext::trimmed(*value));
            if (own) // the own layout: centred unless the cell says otherwise
                vertical = vertical.empty() || vertical == "middle" ? "middle"
                    : vertical == "bottom"                          ? "bottom"
                                                                    : "top";
            else
                vertical = vertical == "middle" || vertical == "bottom" ? vertical : "top";
            appendAttribute(start, "valign", vertical);

            std::string horizontal = "left";
            if (const std::string *value = lastValue(cellDeclarations, "text-align"))
                horizontal = htmltext::toLowerAscii(*value);
            else if (const std::string *value = element->attribute("align"))
                horizontal = htmltext::toLowerAscii(htmltext::trimmed(*value));
            appendAttribute(start, "align", horizontal);

            std::optional<std::string> background = backgroundColour(cellDeclarations);
            if (!background && element->hasAttribute("bgcolor"))
                background = element->attributeOr("bgcolor");
            if (!background)
                background = rowBackground;
            if (background)
                appendAttribute(start, "bgcolor", *background);

            Declarations style { { "border-width", "1px" },
                                 { "border-style", "solid" },
                                 { "border-color", "#9e9e9e" } };
            Sides padding { std::nullopt, 5.0, std::nullopt, 5.0 };
            applySides(padding, cellDeclarations, "padding", cellContext.fontSize);
            const std::pair<const char *, std::optional<double>> sides[] = { { "padding-top", padding.top },
                                                                             { "padding-right", padding.right },
                                                                             { "padding-bottom", padding.bottom },
                                                                             { "padding-left", padding.left } };
            for (const auto &[name, value] : sides) {
                if (value && *value >= 0)
                    style.emplace_back(name, px(*value));
            }
            if (cellContext.fontSize != context.fontSize)
                style.emplace_back("font-size", fontPx(cellContext.fontSize));
            for (std::string_view name :
                 { "color", "font-style", "font-family", "text-decoration", "text-transform" }) {
                if (const std::string *value = lastValue(cellDeclarations, name))
                    style.emplace_back(std::string(name), *value);
            }
            if (const std::string *weight = lastValue(cellDeclarations, "font-weight"))
                style.emplace_back("font-weight", *weight);
            else if (header)
                style.emplace_back("font-weight", "700");
            const size_t startAt = out.html.size();
            const std::string opening = start;
            appendStyle(start, style);
            out.html += start + ">";
            anchor(element, out);
            const Lines before = beginLines(out);
            // A cell's lines of text are as high as their content.
            blockChildren(element, cellContext, out, false, { std::string(), pictureLine });
            if (endLines(out, before, true)) {
                style.emplace_back("line-height", pictureLine);
                std::string pictures = opening;
                appendStyle(pictures, style);
                out.html.replace(startAt, start.size(), pictures);
            }
            out.html += header ? "</th>" : "</td>";
        }
        for (size_t k = 0; k < grid.placeholders[r].size(); ++k) {
            out.html += "<td";
            if (own)
                appendAttribute(out.html, "width", share);
            out.html += " style=\"border-width: 1px; border-style: solid; border-color: #9e9e9e; padding-left: 5px; "
                        "padding-right: 5px\"></td>";
        }
        out.html += "</tr>";
    }
    out.html += "</table>";
}

} // namespace

std::string MathPlaceholder::source() const
{
    std::string out(scheme);
    out += formatNumber(fontSize);
    out += '/';
    if (color.empty())
        out += '-';
    else
        appendPercentEncoded(out, color);
    out += '/';
    appendPercentEncoded(out, tex);
    return out;
}

std::optional<MathPlaceholder> MathPlaceholder::fromSource(std::string_view source)
{
    if (!htmltext::startsWith(source, scheme))
        return std::nullopt;
    source.remove_prefix(scheme.size());
    const size_t first = source.find('/');
    if (first == std::string_view::npos)
        return std::nullopt;
    const size_t second = source.find('/', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    MathPlaceholder math;
    const std::optional<double> size = htmltext::parseDecimal(source.substr(0, first));
    const std::string_view colour = source.substr(first + 1, second - first - 1);
    std::optional<std::string> decodedColour =
        colour == "-" ? std::optional<std::string>(std::string()) : percentDecoded(colour);
    std::optional<std::string> tex = percentDecoded(source.substr(second + 1));
    if (!size || *size <= 0 || !decodedColour || !tex)
        return std::nullopt;
    math.fontSize = std::min(*size, maxFontSize);
    math.color = std::move(*decodedColour);
    math.tex = std::move(*tex);
    return math;
}

namespace {

struct PlacedFormulas
{
    std::mutex lock;
    std::unordered_set<std::string> texts;
};

PlacedFormulas &placedFormulas()
{
    static PlacedFormulas placed;
    return placed;
}

} // namespace

void MathPlaceholder::markPlaced(const std::string &tex)
{
    PlacedFormulas &placed = placedFormulas();
    const std::lock_guard<std::mutex> locker(placed.lock);
    placed.texts.insert(tex);
}

bool MathPlaceholder::isPlaced(const std::string &tex)
{
    PlacedFormulas &placed = placedFormulas();
    const std::lock_guard<std::mutex> locker(placed.lock);
    return placed.texts.count(tex) > 0;
}

std::vector<RichTextBlock> RichTextSerialiser::serialise(const HtmlDocument &document)
{
    Writer writer;
    const HtmlNode *body = document.body();
    if (!body)
        return {};
    const Declarations declarations = parseStyle(body->attributeOr("style"));
    if (const std::string *size = lastValue(declarations, "font-size")) {
        if (auto resolved = fontSizePx(*size, defaultFontSize))
            writer.body.fontSize = *resolved;
    }
    if (const std::string *color = lastValue(declarations, "color"))
        writer.body.color = *color;
    writer.blockChildren(body, writer.body, writer.run, true, { Writer::textLine, Writer::pictureLine });
    writer.finish();
    return std::move(writer.blocks);
}
