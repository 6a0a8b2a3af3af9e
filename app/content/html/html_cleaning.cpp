/*
 * Parses HTML and rewrites its tree so that the look given by known class names and by width and
 * height attributes is carried by inline styles, and so that empty blocks show as a line except at
 * the end of the content. purifyData runs four passes over one tree, each changing it in place for
 * the next. The first two gather declarations per element and write them through
 * appendInlineStyle. The last two work on empty nodes: one puts a br into blank p and div
 * elements, the other walks the body from the inside out and removes what is empty at the end of
 * its blocks.
 */
#include "html_cleaning.h"

#include "html_text.h"

#include <limits>
#include <utility>

namespace {

// A class name and the declaration it stands for, without a closing semicolon because
// appendInlineStyle adds the separators.
struct ClassStyle
{
    std::string_view name;
    std::string_view declaration;
};

constexpr ClassStyle classStyles[] = {
    { "text-left", "text-align: left" },
    { "text-center", "text-align: center" },
    { "text-right", "text-align: right" },
    { "text-xs", "font-size: 12px" },
    { "text-sm", "font-size: 14px" },
    { "text-base", "font-size: 16px" },
    { "text-lg", "font-size: 18px" },
    { "font-bold", "font-weight: bold" },
    { "uppercase", "text-transform: uppercase" },
    { "border", "border: 1px solid #e5e7eb" },
    { "border-none", "border: 0" },
    { "bg-white", "background-color: #ffffff" },
    { "text-white", "color: #ffffff" },
    { "text-gray-500", "color: #6b7280" },
    { "text-gray-700", "color: #374151" },
    { "text-gray-900", "color: #111827" },
    { "bg-gray-50", "background-color: #f9fafb" },
};

// Every element below (and including) the node, in document order, without recursion.
template <typename Visit>
void forEachElement(HtmlNode *root, Visit visit)
{
    std::vector<HtmlNode *> stack { root };
    while (!stack.empty()) {
        HtmlNode *node = stack.back();
        stack.pop_back();
        if (node->isElement())
            visit(node);
        // Read after the visit, so an element that the visitor appends is visited as well. The
        // children are pushed last to first, which makes the first one come off the stack next and
        // keeps document order.
        const auto &children = node->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if ((*it)->isElement())
                stack.push_back(it->get());
        }
    }
}

// The class attribute split at spaces, each piece trimmed, empty ones dropped, each name once.
std::vector<std::string_view> classNames(std::string_view attribute)
{
    // The names are views into the attribute's text and hold only as long as that text does. "a b
    // a" gives a and b: the double space yields an empty piece, and the second a is already there.
    std::vector<std::string_view> names;
    size_t start = 0;
    while (start <= attribute.size()) {
        size_t end = attribute.find(' ', start);
        if (end == std::string_view::npos)
            end = attribute.size();
        const std::string_view name = htmltext::trimmed(attribute.substr(start, end - start));
        bool seen = name.empty();
        for (std::string_view other : names)
            seen = seen || other == name;
        if (!seen)
            names.push_back(name);
        start = end + 1;
    }
    return names;
}

// "(^|;)\s*<property>\s*:" on the lowercased style.
bool declares(std::string_view style, std::string_view property)
{
    for (size_t i = 0; i <= style.size(); ++i) {
        if (htmltext::declarationValueAt(style, i, property) != std::string_view::npos)
            return true;
    }
    return false;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The tags that trimTrailingEmptyNodes goes into; a child with another tag is not entered.
bool isTrimmedBlock(const HtmlNode *node)
{
    static constexpr std::string_view blocks[] = { "body",   "article", "aside", "blockquote", "div",
                                                   "footer", "header",  "li",    "main",       "section",
                                                   "td",     "th",      "p" };
    for (std::string_view tag : blocks) {
        if (node->isElement(tag))
            return true;
    }
    return false;
}

} // namespace

HtmlDocument HtmlCleaning::purifyData(std::string_view html)
{
    HtmlDocument document = HtmlDocument::parse(html);
    applyClassStyleCompatibility(document.root());
    applyDimensionAttributeCompatibility(document.root());
    // The br goes in before the trim, which then settles the blocks at the end. With an empty p
    // before and after a p of text, both get a br, but only the last one is removed again, so the
    // gap above the text stays.
    preserveEmptyBlockSpacing(document.root());
    removeTrailingEmptySpacing(document);
    return document;
}

void HtmlCleaning::applyClassStyleCompatibility(HtmlNode *root)
{
    forEachElement(root, [](HtmlNode *element) {
        const std::string *classes = element->attribute("class");
        if (!classes)
            return;
        std::vector<std::string> declarations;
        // Declarations follow the order of the names in the attribute, and in CSS the later of two
        // for one property wins: "text-sm text-lg" ends at 18px.
        for (std::string_view name : classNames(*classes)) {
            for (const ClassStyle &entry : classStyles) {
                if (entry.name == name)
                    declarations.emplace_back(entry.declaration);
            }
            for (std::string &declaration : spacingClassToDeclarations(name))
                declarations.push_back(std::move(declaration));
        }
        if (!declarations.empty())
            appendInlineStyle(element, declarations);
    });
}

// Each step of the number counts 2px. "px-3" has side x and number 3, so it gives "padding-left:
// 6px" and "padding-right: 6px"; "m-4" has no side and gives "margin: 8px". A name of another form
// gives an empty list, so the caller can pass in every class name.
std::vector<std::string> HtmlCleaning::spacingClassToDeclarations(std::string_view name)
{
    // ^(m|p)([trblxy]?)-(\d+)$
    if (name.size() < 3 || (name[0] != 'm' && name[0] != 'p'))
        return {};
    size_t i = 1;
    char side = 0;
    if (std::string_view("trblxy").find(name[i]) != std::string_view::npos && name[i] != '\0') {
        side = name[i];
        ++i;
    }
    if (i >= name.size() || name[i] != '-')
        return {};
    ++i;
    // Reached by "mt-", which is long enough for the first check but has no number.
    if (i >= name.size())
        return {};
    // Digits only, so a sign as in "m--4" is refused here and the number below cannot be negative.
    for (size_t k = i; k < name.size(); ++k) {
        if (!isDigit(name[k]))
            return {};
    }
    // A number that does not fit, or whose double does not, gives nothing.
    const std::optional<long long> number = htmltext::parseInteger(name.substr(i));
    if (!number || *number > std::numeric_limits<long long>::max() / 2)
        return {};
    const std::string property = name[0] == 'm' ? "margin" : "padding";
    const std::string value = std::to_string(*number * 2) + "px";
    switch (side) {
    case 0:
        return { property + ": " + value };
    case 't':
        return { property + "-top: " + value };
    case 'r':
        return { property + "-right: " + value };
    case 'b':
        return { property + "-bottom: " + value };
    case 'l':
        return { property + "-left: " + value };
    case 'x':
        return { property + "-left: " + value, property + "-right: " + value };
    case 'y':
        return { property + "-top: " + value, property + "-bottom: " + value };
    }
    return {};
}

// The element's own style stays in front and the new declarations follow, so for the same property
// the new one wins unless the old is marked important. "color: red" with the class text-white
// becomes "color: red; color: #ffffff;". The callers pass at least one declaration; an empty list
// would still write a lone semicolon.
void HtmlCleaning::appendInlineStyle(HtmlNode *element, const std::vector<std::string> &declarations)
{
    std::string style;
    if (const std::string *current = element->attribute("style")) {
        const std::string_view own = htmltext::trimmed(*current);
        if (!own.empty()) {
            style += own;
            if (own.back() != ';')
                style += ';';
            style += ' ';
        }
    }
    for (size_t i = 0; i < declarations.size(); ++i) {
        if (i > 0)
            style += "; ";
        style += declarations[i];
    }
    style += ';';
    element->setAttribute("style", std::move(style));
}

void HtmlCleaning::applyDimensionAttributeCompatibility(HtmlNode *root)
{
    forEachElement(root, [](HtmlNode *element) {
        const std::string *width = element->attribute("width");
        const std::string *height = element->attribute("height");
        if (!width && !height)
            return;
        // Lowercased because declares compares in lowercase. The test is needed since an appended
        // declaration would override the style's own: width="200" beside "width: 50%" must leave
        // the 50% in force.
        const std::string style = htmltext::toLowerAscii(element->attributeOr("style"));
        std::vector<std::string> declarations;
        const std::string widthCss = dimensionAttributeToCss(width);
        if (!widthCss.empty() && !declares(style, "width"))
            declarations.push_back("width: " + widthCss);
        const std::string heightCss = dimensionAttributeToCss(height);
        if (!heightCss.empty() && !declares(style, "height"))
            declarations.push_back("height: " + heightCss);
        if (!declarations.empty())
            appendInlineStyle(element, declarations);
    });
}

// Gives the CSS length for an attribute value, or an empty text when the attribute is missing,
// blank or of another form. "200" becomes "200px", while "50%" and "2em" stay as they are.
std::string HtmlCleaning::dimensionAttributeToCss(const std::string *value)
{
    if (!value)
        return {};
    const std::string_view text = htmltext::trimmed(*value);
    if (text.empty())
        return {};
    if (text.back() == '%')
        return std::string(text);
    if (htmltext::isPlainNumber(text))
        return std::string(text) + "px";
    // "2rem" also ends with "em", but the "2r" left over is not a number, so the loop goes on to
    // "rem".
    for (std::string_view unit : { "px", "em", "rem" }) {
        if (htmltext::endsWith(text, unit) && htmltext::isPlainNumber(text.substr(0, text.size() - unit.size())))
            return std::string(text);
    }
    return {};
}

void HtmlCleaning::preserveEmptyBlockSpacing(HtmlNode *root)
{
    forEachElement(root, [](HtmlNode *element) {
        // Blank text alone is not enough: a p that holds just a picture has no text either, and
        // one that already has a br needs no second.
        if ((element->tag() == "p" || element->tag() == "div") && !element->hasChildElement()
            && htmltext::isBlank(element->textContent()))
            element->appendElement("br");
    });
}

void HtmlCleaning::removeTrailingEmptySpacing(HtmlDocument &document)
{
    if (HtmlNode *body = document.body())
        trimTrailingEmptyNodes(body);
}

void HtmlCleaning::trimTrailingEmptyNodes(HtmlNode *node)
{
    // Children first, so that a block is judged by what is left in it after its own trim. Each
    // call changes the child's list of children, not the one being walked here.
    for (const auto &child : node->children()) {
        if (isTrimmedBlock(child.get()))
            trimTrailingEmptyNodes(child.get());
    }
    trimTrailingEmptyInlineNodes(node);
    const bool paragraph = node->isElement("p");
    const bool division = node->isElement("div");
    // A p holding only an empty span gets no br from the earlier pass, since it has a child
    // element; the span has just been removed, so the br is added here to keep the line.
    if ((paragraph || division) && node->children().empty())
        node->appendElement("br");
    // A p keeps its trailing br elements; the other blocks lose theirs below.
    if (paragraph)
        return;
    // In a div with text, a br and an empty p, the p goes first, then the br, and the loop stops
    // at the text.
    while (HtmlNode *last = node->lastChild()) {
        if (!isTrailingEmptyNode(last))
            break;
        node->removeLastChild();
    }
    // The loop also takes the br of a div that holds nothing else, so it is put back. The div
    // still counts as empty for its parent, which removes it when it comes last.
    if (division && node->children().empty())
        node->appendElement("br");
}

// Removes blank text and empty spans from the end until something else is last. A bare br stops
// the loop, but a span with only a br in it counts as empty and goes.
void HtmlCleaning::trimTrailingEmptyInlineNodes(HtmlNode *node)
{
    while (HtmlNode *last = node->lastChild()) {
        const bool blankText = last->isText() && isWhitespaceOnly(last->text());
        const bool emptySpan = last->isElement("span") && isTrailingEmptyNode(last);
        if (!blankText && !emptySpan)
            break;
        node->removeLastChild();
    }
}

bool HtmlCleaning::isTrailingEmptyNode(const HtmlNode *node)
{
    if (node->isText())
        return isWhitespaceOnly(node->text());
    if (node->isElement("br"))
        return true;
    if (node->isElement("p") || node->isElement("div") || node->isElement("span")) {
        if (!isWhitespaceOnly(node->textContent()))
            return false;
        // The text test does not see elements without text, so each child is checked too: a
        // picture inside a span makes the answer false and keeps the span.
        for (const auto &child : node->children()) {
            if (!isTrailingEmptyNode(child.get()))
                return false;
        }
        return true;
    }
    return false;
}

bool HtmlCleaning::isWhitespaceOnly(std::string_view text)
{
    return htmltext::isWhitespaceOnly(text);
}
