#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class HtmlNode;

// The table decisions: whether a table is drawn by the application's own table layout (cells that
// hold block content, or a table that states its own size) or by the plain rich-text layout, and
// the sizes and grid of the own layout.
class HtmlTable
{
public:
    // Width and height in logical pixels, each when the element sets one that can be read.
    struct ResolvedDimensions
    {
        std::optional<double> width;
        std::optional<double> height;
    };

    // One cell placed in the grid. Column and row spans are laid out as spans.
    struct GridCell
    {
        const HtmlNode *element = nullptr;
        int row = 0;
        int column = 0;
        int rowSpan = 1;
        int columnSpan = 1;
    };

    struct Grid
    {
        std::vector<const HtmlNode *> rows;
        int columns = 0;
        std::vector<GridCell> cells; // in document order (so by row, then by column)
        // The positions in each row that no cell covers, at the row's end: empty placeholders.
        std::vector<std::vector<int>> placeholders;
    };

    // The width a table is laid out in: the box every table gets.
    static constexpr double availableWidth = 700;
    static constexpr int maxColumnSpan = 1000;
    static constexpr int maxRowSpan = 65534;

    static bool shouldUseAppRenderer(const HtmlNode *table);
    static bool hasBlockCellContent(const HtmlNode *table);
    static bool containsBlockElement(const HtmlNode *node);
    static bool hasDimensions(const HtmlNode *table);

    // The value of the first declaration of the property in a style text (any case), trimmed.
    static std::optional<std::string> styleProperty(std::string_view style, std::string_view property);
    static ResolvedDimensions elementDimensions(const HtmlNode *element, double availableWidth,
                                                bool includeWidth = true);
    static std::optional<double> resolveDimension(const std::string *text, double availableWidth);

    // The table's rows: row children, and the rows of its head, body and foot sections, in order.
    static std::vector<const HtmlNode *> getRows(const HtmlNode *table);
    // The cells of the rows placed in a grid, spans included.
    static Grid layout(const HtmlNode *table);

    // True for an element that the rich-text layout places as a block (paragraphs, divisions,
    // lists, headings, tables and the like), taking a display in its style into account.
    static bool isBlockElement(const HtmlNode *element);
};
