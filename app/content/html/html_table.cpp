/*
 * Chooses how a table is drawn, reads the sizes it states and places its cells in a grid.
 * `getRows` feeds both the search for block content and `layout`, so both see the same rows and
 * neither takes in the rows of a nested table. Sizes come from an attribute or from the inline
 * style, found by `styleProperty` and turned into pixels by `resolveDimension`. Nothing here
 * changes the tree or keeps state; rows and grid cells point into the document, which must outlive
 * them.
 */
#include "html_table.h"

#include "html_dom.h"
#include "html_text.h"

#include <algorithm>

namespace {

bool isCell(const HtmlNode *node)
{
    return node->isElement("td") || node->isElement("th");
}

// A span as browsers read it: the leading digits (after white space and an optional "+"); 1 when
// there are none. 0 means `zeroMeans`.
int spanOf(const HtmlNode *cell, std::string_view attribute, int limit, int zeroMeans)
{
    const std::string *value = cell->attribute(attribute);
    if (!value)
        return 1;
    std::string_view text = htmltext::trimmed(*value);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long span = 0;
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        // Capping at every digit keeps the number from overflowing however long it is. With a
        // limit of 1000, "99999" runs 9, 99, 999, 1000, 1000.
        span = std::min<long long>(span * 10 + (text[digits] - '0'), limit);
        ++digits;
    }
    // Reached for texts such as "abc" or "-2". Anything after the digits is ignored, so "3px"
    // gives 3 and "2.5" gives 2.
    if (digits == 0)
        return 1;
    if (span == 0)
        return zeroMeans;
    return static_cast<int>(span);
}

} // namespace

bool HtmlTable::shouldUseAppRenderer(const HtmlNode *table)
{
    return hasBlockCellContent(table) || hasDimensions(table);
}

bool HtmlTable::hasBlockCellContent(const HtmlNode *table)
{
    for (const HtmlNode *row : getRows(table)) {
        for (const auto &cell : row->children()) {
            if (isCell(cell.get()) && containsBlockElement(cell.get()))
                return true;
        }
    }
    return false;
}

// Searches the whole subtree, so a `div` within a `span` within a cell counts, whatever display
// the `span` has.
bool HtmlTable::containsBlockElement(const HtmlNode *node)
{
    for (const auto &child : node->children()) {
        if (!child->isElement())
            continue;
        if (isBlockElement(child.get()) || containsBlockElement(child.get()))
            return true;
    }
    return false;
}

// A display listed here overrides the tag: a `span` with "display: block" is a block and a `div`
// with "display: inline" is not. Any other value, such as "inline-flex", leaves the decision to
// the tag, so a `div` stays a block.
bool HtmlTable::isBlockElement(const HtmlNode *element)
{
    if (const std::string *style = element->attribute("style")) {
        if (const std::optional<std::string> display = styleProperty(*style, "display")) {
            const std::string value = htmltext::toLowerAscii(*display);
            if (value == "block" || value == "flex" || value == "grid" || value == "list-item" || value == "table")
                return true;
            if (value == "inline" || value == "inline-block" || value == "none" || value == "contents")
                return false;
        }
    }
    static constexpr std::string_view blocks[] = {
        "address", "article",  "aside",      "blockquote", "center",  "details", "dd", "dir",  "div",  "dl",
        "dt",      "fieldset", "figcaption", "figure",     "footer",  "form",    "h1", "h2",   "h3",   "h4",
        "h5",      "h6",       "header",     "hgroup",     "hr",      "legend",  "li", "main", "menu", "nav",
        "ol",      "p",        "pre",        "section",    "summary", "table",   "ul",
    };
    return std::find(std::begin(blocks), std::end(blocks), element->tag()) != std::end(blocks);
}

// Asks only whether a size is stated, not whether it can be read: "width: auto" is enough,
// although `resolveDimension` gives nothing for it.
bool HtmlTable::hasDimensions(const HtmlNode *table)
{
    if (table->hasAttribute("width") || table->hasAttribute("height"))
        return true;
    const std::string style = table->attributeOr("style");
    return styleProperty(style, "width").has_value() || styleProperty(style, "height").has_value();
}

std::optional<std::string> HtmlTable::styleProperty(std::string_view style, std::string_view property)
{
    // (^|;)\s*<property>\s*:\s*([^;]+), any case; the first match.
    for (size_t i = 0; i <= style.size(); ++i) {
        // Matches only at the start of the style or right after a ";". That is why "max-width:
        // 5px" is not taken for a width, although it contains the word.
        const size_t p = htmltext::declarationValueAt(style, i, property);
        if (p == std::string_view::npos)
            continue;
        size_t end = style.find(';', p);
        if (end == std::string_view::npos)
            end = style.size();
        // With "width:;width:5px" the first declaration is passed over and the result is "5px". A
        // value of spaces alone does count and gives an empty text.
        if (end == p)
            continue; // nothing before the next ";"
        return std::string(htmltext::trimmed(style.substr(p, end - p)));
    }
    return std::nullopt;
}

// With `includeWidth` false the width stays unset even when the element states one.
HtmlTable::ResolvedDimensions HtmlTable::elementDimensions(const HtmlNode *element, double availableWidth,
                                                           bool includeWidth)
{
    const std::string style = element->attributeOr("style");
    const auto dimension = [&](std::string_view name) -> std::optional<double> {
        if (const std::string *attribute = element->attribute(name))
            return resolveDimension(attribute, availableWidth); // the attribute wins, read or not
        const std::optional<std::string> fromStyle = styleProperty(style, name);
        // The pointer refers to the local `fromStyle` and is good only for the duration of this
        // call.
        return resolveDimension(fromStyle ? &*fromStyle : nullptr, availableWidth);
    };
    ResolvedDimensions result;
    if (includeWidth)
        result.width = dimension("width");
    result.height = dimension("height");
    return result;
}

// Gives no value for null, blank or unreadable text. A percentage is taken of `availableWidth`,
// for heights as well: "50%" of 700 gives 350.
std::optional<double> HtmlTable::resolveDimension(const std::string *text, double availableWidth)
{
    if (!text)
        return std::nullopt;
    std::string_view value = htmltext::trimmed(*text);
    if (value.empty())
        return std::nullopt;
    if (value.back() == '%') {
        const std::optional<double> share = htmltext::parseDecimal(value.substr(0, value.size() - 1));
        if (!share)
            return std::nullopt;
        return *share * availableWidth / 100.0;
    }
    // (px|em|rem)$ : the leftmost match, so "2rem" loses "rem".
    for (std::string_view unit : { "rem", "px", "em" }) {
        // Only the unit's letters are dropped; the number is not scaled, so "2em" and "2rem" both
        // give 2. Units are matched in lower case, and a text with another ending, such as "10pt",
        // is not read as a number.
        if (htmltext::endsWith(value, unit)) {
            value.remove_suffix(unit.size());
            break;
        }
    }
    return htmltext::parseDecimal(value);
}

// Goes one level into the sections and no deeper, which keeps out the rows of tables inside cells.
// Sections stay in document order: a `tfoot` written first gives the first rows.
std::vector<const HtmlNode *> HtmlTable::getRows(const HtmlNode *table)
{
    std::vector<const HtmlNode *> rows;
    for (const auto &child : table->children()) {
        if (child->isElement("tr")) {
            rows.push_back(child.get());
        } else if (child->isElement("thead") || child->isElement("tbody") || child->isElement("tfoot")) {
            for (const auto &row : child->children()) {
                if (row->isElement("tr"))
                    rows.push_back(row.get());
            }
        }
    }
    return rows;
}

HtmlTable::Grid HtmlTable::layout(const HtmlNode *table)
{
    Grid grid;
    grid.rows = getRows(table);
    const int rowCount = static_cast<int>(grid.rows.size());
    // One line per row, marking the columns already covered. Lines grow as cells are placed and
    // can end up with different lengths.
    std::vector<std::vector<bool>> taken(grid.rows.size());
    for (int r = 0; r < rowCount; ++r) {
        int column = 0;
        for (const auto &child : grid.rows[r]->children()) {
            if (!isCell(child.get()))
                continue;
            auto &row = taken[r];
            // Steps over columns held by cells that reach down from earlier rows. If the first
            // cell of row 0 spans two rows, the first cell of row 1 lands in column 1.
            while (column < static_cast<int>(row.size()) && row[column])
                ++column;
            GridCell cell;
            cell.element = child.get();
            cell.row = r;
            cell.column = column;
            cell.columnSpan = spanOf(child.get(), "colspan", maxColumnSpan, 1);
            // A rowspan of 0 means all remaining rows. The outer minimum cuts larger spans at the
            // last row, which also keeps `y` below within `taken`: in row 1 of 3, a rowspan of 5
            // becomes 2.
            cell.rowSpan = std::min(spanOf(child.get(), "rowspan", maxRowSpan, rowCount - r), rowCount - r);
            for (int y = r; y < r + cell.rowSpan; ++y) {
                auto &line = taken[y];
                // The line must be long enough before the loop below writes to it.
                if (static_cast<int>(line.size()) < column + cell.columnSpan)
                    line.resize(column + cell.columnSpan, false);
                for (int x = column; x < column + cell.columnSpan; ++x)
                    line[x] = true;
            }
            column += cell.columnSpan;
            grid.columns = std::max(grid.columns, column);
            grid.cells.push_back(cell);
        }
    }
    grid.placeholders.resize(grid.rows.size());
    // Needs a pass of its own, because the column count is known only when every row has been
    // placed. A gap can also lie before a covered column: if row 0 holds A and B, B spans two rows
    // and row 1 has no cells, then row 1 gets a placeholder at column 0.
    for (int r = 0; r < rowCount; ++r) {
        for (int x = 0; x < grid.columns; ++x) {
            // The length is tested first because a line may be shorter than the grid; the columns
            // beyond its end are free.
            if (x >= static_cast<int>(taken[r].size()) || !taken[r][x])
                grid.placeholders[r].push_back(x);
        }
    }
    return grid;
}
