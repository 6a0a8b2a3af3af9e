#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class HtmlDocument;
class HtmlNode;

// One piece of a rendered fragment: a run of rich text, or a table at the top level that the view
// places in its own box (the table box's width) inside a horizontal scroller.
struct RichTextBlock
{
    enum class Kind { Text, Table };

    Kind kind = Kind::Text;
    // A rich-text document in the subset that Qt draws (QTextDocument::setHtml, Text.RichText).
    std::string html;
    // The ids of the elements in the block (link targets inside the fragment), in order.
    std::vector<std::string> ids;
    // The targets of the links in the block, in order.
    std::vector<std::string> links;

    // A cell of the block's table, or of a table nested in it, that states its height: its box is at
    // least that high, which Qt's rich text cannot say; the view pads the cell after laying it out.
    struct CellHeight
    {
        // The cell's table among the block's tables in the order they start (the block's table
        // first, then the tables nested in it).
        int table = 0;
        int row = 0;
        int column = 0;
        double height = 0;
        bool operator==(const CellHeight &) const = default;
    };
    std::vector<CellHeight> cellHeights;
};

// What a formula becomes in the rich text: an image whose source carries the formula's TeX and
// the font size and colour of its element, for the TeX image provider to draw.
struct MathPlaceholder
{
    static constexpr std::string_view scheme = "image://tex/";
    // The largest font size a source is read with: a larger one is read as this.
    static constexpr double maxFontSize = 200;

    std::string tex;
    double fontSize = 19;
    std::string color; // empty: the text colour of the view

    // image://tex/<font size>/<colour or "-">/<TeX>, each part percent-encoded.
    std::string source() const;
    static std::optional<MathPlaceholder> fromSource(std::string_view source);

    // The formulas the serialiser has placed in this process. The TeX image provider draws only
    // these, so that a source written by anyone else (a rich text from elsewhere) draws nothing.
    static void markPlaced(const std::string &tex);
    static bool isPlaced(const std::string &tex);
};

// Turns a cleaned document into the rich text Qt draws, with the content stylesheet applied as
// inline style, CSS that Qt lacks translated or dropped, sup/sub flattened, formulas as image
// placeholders and tables laid out as the table decisions say.
class RichTextSerialiser
{
public:
    static constexpr double defaultFontSize = 19;
    static constexpr double supSubFontSize = 14;

    static std::vector<RichTextBlock> serialise(const HtmlDocument &document);
};
