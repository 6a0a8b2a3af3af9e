// The rich text made from cleaned question HTML: what it says, and what Qt's rich text makes of it.
#include "content/html/html_cleaning.h"
#include "content/html/question_html.h"
#include "content/html/rich_text_serialiser.h"
#include "qml_view.h"
#include "test_registry.h"
#include "test_wait.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QQuickTextDocument>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTextList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

namespace {

// Runs test HTML through both stages, cleaning first and then serialising, so the expectations
// below describe the two together. A property missing from the result may have been dropped by
// either stage.
std::vector<RichTextBlock> render(const QString &html)
{
    // The view passed to the cleaner points into this array and owns nothing, so the bytes need a
    // named variable that lives until the return expression has been evaluated.
    const QByteArray utf8 = html.toUtf8();
    return RichTextSerialiser::serialise(HtmlCleaning::purifyData(std::string_view(utf8.constData(), utf8.size())));
}

// Folds the order of the blocks into one string such as "text table text", so a single comparison
// checks both their number and their order. An empty vector gives an empty string, and a kind
// other than Table reads as "text".
QString kinds(const std::vector<RichTextBlock> &blocks)
{
    QStringList out;
    for (const RichTextBlock &block : blocks)
        out.append(block.kind == RichTextBlock::Kind::Table ? "table" : "text");
    return out.join(' ');
}

// Converts to a QStringList so that QCOMPARE can set the result against a test row's list and
// print both when they differ. Order and duplicates are kept.
QStringList list(const std::vector<std::string> &values)
{
    QStringList out;
    for (const std::string &value : values)
        out.append(QString::fromStdString(value));
    return out;
}

// Looks only at the direct children of the root frame, so a table nested in another table's cell
// is not found. Returns null when there is none, which callers must check. The document owns the
// table, so the pointer may be used only while that document lives and keeps its content.
QTextTable *firstTable(QTextDocument &document)
{
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame))
            return table;
    }
    return nullptr;
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself:
// it fills the rows for the slot of the same name without the suffix, which then runs once per
// row.
class TestRichTextSerialiser : public QObject
{
    Q_OBJECT

private slots:
    void writes_data();
    void writes();
    void splitsIntoBlocks_data();
    void splitsIntoBlocks();
    void divPaddingBecomesMarginInQt();
    void remAndLineHeightInQt();
    void ownTableLayoutInQt();
    void kitTableLayoutInQt();
    void supSubAndAnchorsInQt();
    void placeholderRoundTrips();
    void placeholderFontSizeIsBounded();
    void deeplyNestedTablesKeepTheirText_data();
    void deeplyNestedTablesKeepTheirText();
    void pictureLinesAreAsHighAsThePictures_data();
    void pictureLinesAreAsHighAsThePictures();
    void textAfterABlockHasTheTextLineHeight_data();
    void textAfterABlockHasTheTextLineHeight();
    void listMarkersStandOnTheirFirstLine_data();
    void listMarkersStandOnTheirFirstLine();
    void qtFacade();
};

// Each row gives an input, substrings the output must hold and substrings it must not hold. They
// are matched literally, so the order of the CSS properties and the spacing inside an expected
// string count. The numbers rest on a 19 px base font and a box 700 px wide: 2rem is 38 px and a
// width of 50% is 350.
void TestRichTextSerialiser::writes_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    QTest::newRow("paragraph gets the stylesheet's margins and line height")
        << "<p>x</p>"
        << QStringList { "<p style=\"margin-top: 1px; margin-bottom: 1px; line-height: 160%\">x</p>",
                         "<body style=\"font-size: 19px; line-height: 160%\">" }
        << QStringList {};
    QTest::newRow("paragraph in a cell has no margins")
        << "<table><tr><td><p>x</p></td></tr></table>"
        << QStringList { "<p style=\"margin-top: 0px; margin-right: 0px; margin-bottom: 0px; margin-left: 0px; "
                         "line-height: 160%\">x</p>" }
        << QStringList {};
    // The two-value shorthand is spread over four sides: 10px for top and bottom, 4px for right
    // and left. The absent words are searched for in the whole output, so none of the three
    // properties may survive under a longer name either.
    QTest::newRow("border and padding on a div: padding becomes margin, border dropped")
        << "<div style=\"border: 1px solid red; padding: 10px 4px; border-radius: 3px\">x</div>"
        << QStringList { "margin-top: 10px; margin-right: 4px; margin-bottom: 10px; margin-left: 4px;" }
        << QStringList { "border", "padding", "radius" };
    // Only a margin is written, so the class's margin and the class's padding have to end up in
    // one sum, here 6px.
    QTest::newRow("class spacing on a paragraph adds to its margin")
        << "<p class=\"mt-2 pt-1\">x</p>" << QStringList { "margin-top: 6px" } << QStringList { "padding" };
    // The sizes resolve from the outside in. 2rem is 2 × 19 = 38; the margin of 0.5em is taken
    // from the paragraph's own 38, giving 19; the span's 1.5em is taken from the same 38, giving
    // 57.
    QTest::newRow("rem and em sizes become pixels")
        << "<p style=\"font-size: 2rem; margin-bottom: 0.5em\">a <span style=\"font-size: 1.5em\">b</span></p>"
        << QStringList { "font-size: 38px", "margin-bottom: 19px", "<span style=\"font-size: 57px\">b</span>" }
        << QStringList { "rem", "em;" };
    // A bare factor turns into a percentage, 1.2 into 120%, while a length in em turns into
    // pixels: 1.5 × 19 = 28.5, written as the whole number 29.
    QTest::newRow("unitless line height becomes a percentage")
        << "<p style=\"line-height: 1.2\">x</p><div style=\"line-height: 1.5em\">y</div>"
        << QStringList { "line-height: 120%", "line-height: 29px" } << QStringList { "line-height: 1.2" };
    // The bold text does not inherit the paragraph's 14px. It goes back to 19px, and that has to
    // be written out on the element, because Qt would otherwise pass the 14px down.
    QTest::newRow("every element has the stylesheet's size unless it sets one")
        << "<p class=\"text-sm\">a <b>b</b></p>"
        << QStringList { "font-size: 14px", "<b style=\"font-size: 19px\">b</b>" } << QStringList {};
    // The margins are in em of the 19px font: 19px for the h3, and 0.67 × 19 = 12.73px for the h1.
    // The second heading also shows that an element's own font-weight wins over the bold that
    // headings get.
    QTest::newRow("headings: bold paragraphs of the stylesheet's size with heading margins")
        << "<h3>T</h3><h1 style=\"font-weight: normal\">U</h1>"
        << QStringList { "<p style=\"font-size: 19px; font-weight: bold; margin-top: 19px; margin-bottom: 19px; "
                         "line-height: 160%\">T</p>",
                         "<p style=\"font-size: 19px; font-weight: normal; margin-top: 12.73px;" }
        << QStringList { "<h1", "<h3" };
    QTest::newRow("CSS that Qt lacks is dropped")
        << "<span style=\"display: flex; float: left; width: 10px; color: red; box-shadow: 0 0 1px black\">x</span>"
        << QStringList { "<span style=\"color: red\">x</span>" }
        << QStringList { "display", "float", "width", "shadow" };
    // Only the colour is taken out of the shorthand. The picture's address and the repeat keyword
    // must not reach Qt.
    QTest::newRow("background shorthand becomes a background colour")
        << "<span style=\"background: url(a.png) #eeeeee no-repeat\">x</span>"
        << QStringList { "background-color: #eeeeee" } << QStringList { "url(" };
    QTest::newRow("sup and sub: flattened text at 14 px (Qt draws two thirds of 21), raised or lowered")
        << "<p>x<sup>2<b>n</b></sup>H<sub>2</sub></p>"
        << QStringList { "<span style=\"font-size: 21px; vertical-align: super\">2n</span>",
                         "<span style=\"font-size: 21px; vertical-align: sub\">2</span>" }
        << QStringList { "<sup", "<sub", "<b>" };
    QTest::newRow("mstyle is transparent")
        << "<p><mstyle><b>a</b></mstyle></p>" << QStringList { "<b>a</b>" } << QStringList { "mstyle" };
    // The picture's address carries three parts after the provider: size, colour and TeX, each
    // percent-encoded. %23ff0000 is #ff0000, and the last part decodes to \frac{x}{2}. The colour
    // comes from the paragraph, but the size does not: it is 19 although the paragraph has 24px.
    QTest::newRow("formula: TeX with the stylesheet's size and the inherited colour")
        << "<p style=\"color: #ff0000; font-size: 24px\">a <math><mfrac><mi>x</mi><mn>2</mn></mfrac></math></p>"
        << QStringList { "<img src=\"image://tex/19/%23ff0000/%5Cfrac%7Bx%7D%7B2%7D\" />" }
        << QStringList { "<math", "<mfrac" };
    // A size set on the formula itself is used, and its em counts from the paragraph: 2 × 24 = 48.
    // The dash fills the colour's place when no colour is set, so the address keeps its three
    // parts.
    QTest::newRow("formula with its own size")
        << "<p style=\"font-size: 24px\"><math style=\"font-size: 2em\"><mi>x</mi></math></p>"
        << QStringList { "image://tex/48/-/x" } << QStringList {};
    QTest::newRow("formula inside a table cell") << "<table><tr><td><math><mi>x</mi></math></td></tr></table>"
                                                 << QStringList { "<td", "image://tex/19/-/x" } << QStringList {};
    QTest::newRow("script, style and head content are not shown")
        << "<style>p{color:red}</style><script>alert(1)</script><p>x</p>" << QStringList { ">x</p>" }
        << QStringList { "alert", "color:red" };
    // 1.5 × 19 is 28.5, which is rounded up to 29.
    QTest::newRow("fractional font sizes are whole pixels for Qt")
        << "<p style=\"font-size: 1.5rem\">x</p>" << QStringList { "font-size: 29px" } << QStringList { "28.5" };
    // A break that closes a block adds no empty line, so the first one vanishes, trailing space
    // included. Of two closing breaks one is kept, and it leaves one blank line visible.
    QTest::newRow("a break at the end of a block ends its line only")
        << "<p>a<br> </p><p>b<br><br></p>" << QStringList { ">a</p>", ">b<br /></p>" } << QStringList {};
    // The empty paragraph is given a no-break space so that it has a line to show. The blank line
    // comes from this space and not from a break, hence the absent "<br".
    QTest::newRow("an empty paragraph between two shows one blank line")
        << "<p>a</p><p></p><p>b</p>" << QStringList { "line-height: 160%\">&nbsp;</p>" } << QStringList { "<br" };
    QTest::newRow("text is escaped") << "<p>a &lt; b &amp; c&nbsp;d</p>" << QStringList { "a &lt; b &amp; c&nbsp;d" }
                                     << QStringList {};
    // The width attribute and the height in the style both end up as plain attributes in pixels:
    // 2em is 2 × 19 = 38.
    QTest::newRow("image sizes from the cleaned style")
        << "<img src=\"fig.png\" width=\"300\" style=\"height: 2em\">"
        << QStringList { "<img src=\"fig.png\" width=\"300\" height=\"38\"" } << QStringList {};
    // Half of the 700 px box is 350. The second row has three cells, so the grid has three columns
    // of 33.333% each, and the cell "b" covers two of them.
    QTest::newRow("own table: equal columns, 1 px grey grid, resolved width, spans kept")
        << "<table width=\"50%\"><tr><td>a</td><td "
           "colspan=\"2\">b</td></tr><tr><td>c</td><td>d</td><td>e</td></tr></table>"
        << QStringList { "<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\" width=\"350\"",
                         "border-color: #9e9e9e", "width=\"33.333%\"", "colspan=\"2\"", "valign=\"middle\"" }
        << QStringList {};
    QTest::newRow("own table without a width takes the whole box")
        << "<table><tr><td><p>a</p></td></tr></table>" << QStringList { "width=\"100%\"" } << QStringList {};
    // The height's percentage resolves against 700 as well: 10% gives 70. The cell's own height of
    // 50 must not be written in any form, neither as an attribute nor as CSS.
    QTest::newRow("own table: its height on the table, a cell's left to the view")
        << "<table height=\"10%\"><tr><td height=\"50\">a</td></tr></table>"
        << QStringList { "<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\" height=\"70\"" }
        << QStringList { "height=\"50\"", "50px" };
    // Both cells name an alignment of their own, so the default "middle" must not be written at
    // all. Baseline is written as top.
    QTest::newRow("own table: cell alignment bottom, baseline to the top")
        << "<table width=\"300\"><tr><td style=\"vertical-align: bottom\">a</td><td style=\"vertical-align: "
           "baseline\">b</td></tr></table>"
        << QStringList { "valign=\"bottom\"", "valign=\"top\"" } << QStringList { "valign=\"middle\"" };
    // The absent "width=" also covers the cells, so this layout may not fix column widths either,
    // unlike the tables above with their equal columns.
    QTest::newRow("kit table: cell borders and side padding, top left, no width")
        << "<table><tr><th>h</th></tr><tr><td>a</td></tr></table>"
        << QStringList { "valign=\"top\" align=\"left\"", "padding-right: 5px; padding-left: 5px", "font-weight: 700" }
        << QStringList { "width=" };
    // The cell's background moves from CSS to the bgcolor attribute. Its border is discarded
    // whole, so neither the 3px nor the red may show up anywhere in the output.
    QTest::newRow("cell background as bgcolor, cell border not drawn by the own table")
        << "<table width=\"200\"><tr><td style=\"background-color: #ffeeee; border: 3px solid red\">a</td></tr></table>"
        << QStringList { "bgcolor=\"#ffeeee\"" } << QStringList { "3px", "red" };
    QTest::newRow("a table with no rows is drawn as nothing")
        << "<p>a</p><table width=\"300\"></table>" << QStringList { ">a</p>" } << QStringList { "<table" };
    // The id becomes a named anchor inside the cell, directly before the text, and not an
    // attribute on the cell.
    QTest::newRow("an anchor id inside a table") << "<table><tr><td id=\"cell\">a</td></tr></table>"
                                                 << QStringList { "<a name=\"cell\"></a>a" } << QStringList {};
}

// All blocks are joined before the search, so a row here checks what is written and not which
// block holds it; splitsIntoBlocks covers that. The first mismatch ends the row, and its message
// shows the full output.
void TestRichTextSerialiser::writes()
{
    QFETCH(QString, input);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QString all;
    for (const RichTextBlock &block : render(input))
        all += QString::fromStdString(block.html);
    for (const QString &text : present)
        QVERIFY2(all.contains(text), qPrintable(QStringLiteral("missing %1 in %2").arg(text, all)));
    for (const QString &text : absent)
        QVERIFY2(!all.contains(text), qPrintable(QStringLiteral("unexpected %1 in %2").arg(text, all)));
}

// The ids and links are those of all blocks joined in block order. The rows therefore fix which
// blocks come out, and that each id and link is reported exactly once.
void TestRichTextSerialiser::splitsIntoBlocks_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("links");
    QTest::newRow("text alone") << "<p id=\"top\">a <a href=\"https://example.test/\">b</a></p>"
                                << "text" << QStringList { "top" } << QStringList { "https://example.test/" };
    // The link sits in the first block and its target in the second, so following it means going
    // from one block to another.
    QTest::newRow("a top-level table gets its own block")
        << "<p><a href=\"#cell\">see</a></p><table><tr><td id=\"cell\">a</td></tr></table><p>after</p>"
        << "text table text" << QStringList { "cell" } << QStringList { "#cell" };
    QTest::newRow("a table inside a list stays in its run")
        << "<ul><li>a<table><tr><td>b</td></tr></table></li></ul><p>after</p>"
        << "text" << QStringList {} << QStringList {};
    // The divisions are opened a second time after the table, but the id may be listed only once:
    // a repeat of "d" in the last block would fail the comparison.
    QTest::newRow("a table inside divs is lifted out, the divs closed and opened again")
        << "<div id=\"d\"><div><p>before</p><table><tr><td>a</td></tr></table><p>after</p></div></div>"
        << "text table text" << QStringList { "d" } << QStringList {};
    // Nothing visible stands before the table, so no empty text block may be made only to hold the
    // id.
    QTest::newRow("a table first: an id before it goes with the table")
        << "<div id=\"top\"><table><tr><td>a</td></tr></table></div>"
        << "table" << QStringList { "top" } << QStringList {};
    QTest::newRow("two tables in a row") << "<table><tr><td>a</td></tr></table><table><tr><td>b</td></tr></table>"
                                         << "table table" << QStringList {} << QStringList {};
    // An empty expected string means no block at all: a no-break space alone and a lone break do
    // not count as content.
    QTest::newRow("nothing to show") << "<p>&nbsp;</p><br>"
                                     << "" << QStringList {} << QStringList {};
}

void TestRichTextSerialiser::splitsIntoBlocks()
{
    QFETCH(QString, input);
    QFETCH(QString, kinds);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, links);
    const std::vector<RichTextBlock> blocks = render(input);
    // The fetched variable hides the helper of the same name, so the global scope operator is
    // needed to call the function.
    QCOMPARE(::kinds(blocks), kinds);
    QStringList allIds, allLinks;
    for (const RichTextBlock &block : blocks) {
        // Appending in block order is what makes the comparisons at the end check the order across
        // blocks as well.
        allIds += list(block.ids);
        allLinks += list(block.links);
        // Every block is a whole document for Qt.
        QVERIFY(QString::fromStdString(block.html).startsWith("<html><body"));
        QVERIFY(QString::fromStdString(block.html).endsWith("</body></html>"));
    }
    QCOMPARE(allIds, ids);
    QCOMPARE(allLinks, links);
}

// Loads the output into a real QTextDocument, because the strings checked in writes() say nothing
// of how Qt reads them. The division's 10px padding and 3px left margin have to meet in one left
// margin of 13, while its top margin is 10 from the padding alone.
void TestRichTextSerialiser::divPaddingBecomesMarginInQt()
{
    const std::vector<RichTextBlock> blocks = render("<div style=\"padding: 10px; margin-left: 3px\">x</div><p>y</p>");
    // The block is taken by index below, so the count is checked first. QCOMPARE wants both sides
    // to have the same type, hence the size_t.
    QCOMPARE(blocks.size(), size_t(1));
    QTextDocument document;
    document.setHtml(QString::fromStdString(blocks[0].html));
    const QTextBlock first = document.begin();
    QCOMPARE(first.text(), QStringLiteral("x"));
    QCOMPARE(first.blockFormat().topMargin(), 10.0);
    QCOMPARE(first.blockFormat().leftMargin(), 13.0);
    const QTextBlock second = first.next();
    QCOMPARE(second.text(), QStringLiteral("y"));
    // The paragraph after the division keeps the stylesheet's 1px margins, which shows that the
    // division's spacing does not carry over to what follows it.
    QCOMPARE(second.blockFormat().topMargin(), 1.0);
    QCOMPARE(second.blockFormat().bottomMargin(), 1.0);
}

// Checks that Qt takes the written line height as a proportion of the line and not as a fixed
// height: a factor of 1.25 arrives as 125 percent. The 2rem font arrives as 2 × 19 = 38 pixels.
void TestRichTextSerialiser::remAndLineHeightInQt()
{
    const std::vector<RichTextBlock> blocks = render("<p style=\"font-size: 2rem; line-height: 1.25\">x</p>");
    QTextDocument document;
    document.setHtml(QString::fromStdString(blocks.at(0).html));
    const QTextBlock block = document.begin();
    QCOMPARE(block.blockFormat().lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    QCOMPARE(block.blockFormat().lineHeight(), 125.0);
    // The font size belongs to the characters and not to the block's format, so it is read from
    // the first fragment.
    QCOMPARE(block.begin().fragment().charFormat().font().pixelSize(), 38);
}

// The spans lead to this grid: "a" holds column 0 of rows 0 and 1, "b" holds columns 1 and 2 of
// row 0, and so "c" and "d" move to columns 1 and 2 of row 1. The last row has one cell only, yet
// the table stays three columns wide.
void TestRichTextSerialiser::ownTableLayoutInQt()
{
    const std::vector<RichTextBlock> blocks =
        render("<table style=\"width: 80%\"><tr><td rowspan=\"2\">a</td><td colspan=\"2\">b</td></tr>"
               "<tr><td>c</td><td>d</td></tr><tr><td>e</td></tr></table>");
    QCOMPARE(kinds(blocks), QStringLiteral("table"));
    QTextDocument document;
    document.setHtml(QString::fromStdString(blocks[0].html));
    QTextTable *table = firstTable(document);
    QVERIFY(table);
    QCOMPARE(table->rows(), 3);
    QCOMPARE(table->columns(), 3);
    QCOMPARE(table->cellAt(0, 0).rowSpan(), 2);
    QCOMPARE(table->cellAt(0, 1).columnSpan(), 2);
    QCOMPARE(table->cellAt(1, 1).firstCursorPosition().block().text(), QStringLiteral("c"));
    QCOMPARE(table->cellAt(1, 2).firstCursorPosition().block().text(), QStringLiteral("d"));
    const QTextTableFormat format = table->format();
    // The 80% is worked out before Qt sees the table, 0.8 × 700 = 560, so Qt gets a fixed width
    // and not a share of the view's width.
    QCOMPARE(format.width().type(), QTextLength::FixedLength);
    QCOMPARE(format.width().rawValue(), 560.0);
    QCOMPARE(format.borderCollapse(), true);
    QCOMPARE(format.columnWidthConstraints().size(), 3);
    // The columns stay percentages, so they are shares of the table's fixed width.
    for (const QTextLength &column : format.columnWidthConstraints())
        QCOMPARE(column.type(), QTextLength::PercentageLength);
}

// A table that states no width must reach Qt with a variable one, so that its content decides. The
// two cells set their background in different ways, by attribute and by CSS, and both have to
// become the cell's background in Qt.
void TestRichTextSerialiser::kitTableLayoutInQt()
{
    const std::vector<RichTextBlock> blocks =
        render("<table><tr><td bgcolor=\"#00ff00\">a</td><td style=\"background-color: #ff0000\">b</td></tr></table>");
    QTextDocument document;
    document.setHtml(QString::fromStdString(blocks.at(0).html));
    QTextTable *table = firstTable(document);
    QVERIFY(table);
    QCOMPARE(table->format().width().type(), QTextLength::VariableLength);
    QCOMPARE(table->cellAt(0, 0).format().background().color(), QColor("#00ff00"));
    QCOMPARE(table->cellAt(0, 1).format().background().color(), QColor("#ff0000"));
    QCOMPARE(table->cellAt(0, 0).format().toTableCellFormat().leftPadding(), 5.0);
}

// Walks the fragments of the first block, that is its runs of equal character format. The formats
// are stored under their text, so the raised and the lowered text need different digits, 2 and 3,
// to be told apart.
void TestRichTextSerialiser::supSubAndAnchorsInQt()
{
    const std::vector<RichTextBlock> blocks = render("<p id=\"top\">x<sup>2</sup>H<sub>3</sub></p>");
    QTextDocument document;
    document.setHtml(QString::fromStdString(blocks.at(0).html));
    QStringList anchors;
    QHash<QString, QTextCharFormat> formats;
    for (QTextBlock::iterator it = document.begin().begin(); !it.atEnd(); ++it) {
        formats.insert(it.fragment().text(), it.fragment().charFormat());
        // Names are gathered from every fragment, so the comparison at the end also fails if the
        // anchor is repeated on a later piece of the paragraph.
        anchors += it.fragment().charFormat().anchorNames();
    }
    // Qt draws these at two thirds of 21 px: the 14 px of the stylesheet.
    QCOMPARE(formats.value("2").verticalAlignment(), QTextCharFormat::AlignSuperScript);
    QCOMPARE(formats.value("2").font().pixelSize(), 21);
    QCOMPARE(formats.value("3").verticalAlignment(), QTextCharFormat::AlignSubScript);
    // The element's id is an anchor that Qt can scroll to.
    QCOMPARE(anchors, QStringList { "top" });
}

// The TeX holds characters that mean something in an address: a slash would split the parts, and a
// percent sign would start an escape. It comes back unchanged only if source() encodes them and
// fromSource() decodes them. The size keeps its fraction here, though font sizes written for Qt's
// own text are whole pixels.
void TestRichTextSerialiser::placeholderRoundTrips()
{
    MathPlaceholder math;
    math.tex = "\\frac{a}{b} 50\\% /x";
    math.fontSize = 28.5;
    math.color = "rgb(1, 2, 3)";
    const std::optional<MathPlaceholder> back = MathPlaceholder::fromSource(math.source());
    QVERIFY(back);
    QCOMPARE(QString::fromStdString(back->tex), QString::fromStdString(math.tex));
    QCOMPARE(back->fontSize, 28.5);
    QCOMPARE(QString::fromStdString(back->color), QStringLiteral("rgb(1, 2, 3)"));
    // Three addresses that give no placeholder: one with a broken percent escape in the TeX, one
    // for a different image provider, and one that ends after the size.
    QVERIFY(!MathPlaceholder::fromSource("image://tex/19/-/%zz"));
    QVERIFY(!MathPlaceholder::fromSource("image://other/19/-/x"));
    QVERIFY(!MathPlaceholder::fromSource("image://tex/19"));
}

// A size that is too large is cut down to the limit and not refused, so the formula is still
// drawn. The second address shows that a size within the limit passes unchanged.
void TestRichTextSerialiser::placeholderFontSizeIsBounded()
{
    const std::optional<MathPlaceholder> huge = MathPlaceholder::fromSource("image://tex/30000/-/x");
    QVERIFY(huge);
    QCOMPARE(huge->fontSize, MathPlaceholder::maxFontSize);
    QCOMPARE(MathPlaceholder::fromSource("image://tex/48/-/x")->fontSize, 48.0);
}

// Tables nested past the depth the document keeps lose their nesting, not their text: the words
// of the innermost cells are in what Qt draws.
void TestRichTextSerialiser::deeplyNestedTablesKeepTheirText_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("words");
    // Builds tables of one row and one cell, each inside the cell of the one before, with the
    // given content in the innermost cell. All tags are closed, so the depth alone puts the input
    // out of the ordinary.
    const auto nested = [](int tables, const QString &inner) {
        QString html;
        for (int i = 0; i < tables; ++i)
            html += QStringLiteral("<table><tr><td>");
        html += inner;
        for (int i = 0; i < tables; ++i)
            html += QStringLiteral("</td></tr></table>");
        return html;
    };
    QTest::newRow("60 tables") << nested(60, "innermost words") << QStringList { "innermost words" };
    QTest::newRow("3000 tables") << nested(3000, "innermost words") << QStringList { "innermost words" };
    QTest::newRow("49 tables, the last with two cells")
        << nested(49, "<table><tr><td>left</td><td>right</td></tr></table>") << QStringList { "left", "right" };
    // The counts lie close together so that the table, its rows and its cells begin at slightly
    // different depths. The caption, the header cell and the plain cell all have to keep their
    // words at each of them.
    for (int divs : { 193, 195, 196, 197, 198, 199, 200 }) {
        const QString html = QStringLiteral("<div>").repeated(divs)
            + "<table><caption>named</caption><tr><th>head</th></tr><tr><td>cell</td></tr></table>"
            + QStringLiteral("</div>").repeated(divs);
        QTest::addRow("a table under %d divisions", divs) << html << QStringList { "named", "head", "cell" };
    }
}

// Asks Qt for the plain text of each block, so a word counts only if Qt reads it as text; being
// somewhere in the markup is not enough. The words may be spread over several blocks, hence the
// joined string.
void TestRichTextSerialiser::deeplyNestedTablesKeepTheirText()
{
    QFETCH(QString, html);
    QFETCH(QStringList, words);
    QString drawn;
    for (const RichTextBlock &block : render(html)) {
        QTextDocument document;
        document.setHtml(QString::fromStdString(block.html));
        drawn += document.toPlainText() + QLatin1Char('\n');
    }
    for (const QString &word : words)
        QVERIFY2(drawn.contains(word),
                 qPrintable(word + QStringLiteral(" is missing from: ") + drawn.simplified().left(200)));
}

// What Qt lays out: a line of pictures alone is as high as its pictures; a block that also holds
// text keeps its 160 % lines. Measured on the whole laid-out document: drawn once with a picture
// 200 px high and once 400 px high, the document grows by 200 px for each line of pictures alone
// and by 320 px for each line of text and pictures (margins and lines of text stay the same).
void TestRichTextSerialiser::pictureLinesAreAsHighAsThePictures_data()
{
    QTest::addColumn<QString>("html");
    // The column's type has to match the type named in QFETCH exactly, so the numbers are written
    // as doubles.
    QTest::addColumn<double>("growth"); // the document's growth for 200 px more picture
    // The tag states no size, so the picture's own height decides how high the line is. The name
    // has to be the one under which the test adds its picture to the document.
    const QString picture = QStringLiteral("<img src=\"fig.png\">");
    QTest::newRow("picture alone") << "<p>" + picture + "</p>" << 200.0;
    QTest::newRow("picture with whitespace around it") << "<p>\n  " + picture + " \n</p>" << 200.0;
    QTest::newRow("picture outside any paragraph") << picture << 200.0;
    QTest::newRow("picture in a link") << "<p><a href=\"https://example.test/\">" + picture + "</a></p>" << 200.0;
    QTest::newRow("picture in a span") << "<p><span style=\"color: red\"> " + picture + " </span></p>" << 200.0;
    QTest::newRow("picture in a link in a span")
        << "<p><span><a href=\"https://example.test/\">" + picture + "</a></span></p>" << 200.0;
    // Two pictures side by side share one line, so the growth counts once. With a break between
    // them, in the next row, there are two lines and the growth is 2 × 200 = 400.
    QTest::newRow("two pictures on one line") << "<p>" + picture + " " + picture + "</p>" << 200.0;
    QTest::newRow("two pictures, a break between") << "<p>" + picture + "<br>" + picture + "</p>" << 400.0;
    QTest::newRow("picture in a division") << "<div>" + picture + "</div>" << 200.0;
    // Qt's rich text puts what follows a block inside a division on that block's last line, and a
    // block has one line height for all its lines: a picture on a line of its own gets a block of
    // its own wherever it stands.
    QTest::newRow("picture after a paragraph of text, in a division")
        << "<div><p>In the triangle below, find x.</p>" + picture + "</div>" << 200.0;
    QTest::newRow("picture after a paragraph of text, whitespace around it")
        << "<div>\n<p>In the triangle below, find x.</p>\n  " + picture + "\n</div>" << 200.0;
    QTest::newRow("picture in a link after a paragraph of text")
        << "<div><p>Find x.</p><a href=\"https://example.test/\">" + picture + "</a></div>" << 200.0;
    QTest::newRow("picture between two paragraphs of text, in a division") << "<div><p>Study the food chain below.</p>"
            + picture + "<p>Which organism is the producer?</p></div>" << 200.0;
    QTest::newRow("picture after a paragraph of text, outside any division")
        << "<p>In the triangle below, find x.</p>" + picture << 200.0;
    QTest::newRow("picture after a heading, in a section")
        << "<section><h3>Bearings</h3>" + picture + "</section>" << 200.0;
    QTest::newRow("picture after text and a paragraph, in a division")
        << "<div>Look:<p>In the triangle below, find x.</p>" + picture + "</div>" << 200.0;
    QTest::newRow("picture in a list item after its nested list")
        << "<ul><li>Angles<ul><li>on a line</li></ul>" + picture + "</li></ul>" << 200.0;
    QTest::newRow("picture after a table, in a division")
        << "<div><table><tr><td>a cell of text</td></tr></table>" + picture + "</div>" << 200.0;
    QTest::newRow("picture after a break following text") << "<p>Find x.<br>" + picture + "</p>" << 200.0;
    QTest::newRow("picture after a break following text, in a division")
        << "<div>Find x.<br>\n" + picture + "</div>" << 200.0;
    QTest::newRow("picture between two lines of text")
        << "<p>Find x.<br>" + picture + "<br>Give a reason.</p>" << 200.0;
    QTest::newRow("picture after an empty line") << "<p>Find x.<br><br>" + picture + "</p>" << 200.0;
    QTest::newRow("picture after a break, below a paragraph")
        << "<div><p>Find x.</p>Below:<br>" + picture + "</div>" << 200.0;
    QTest::newRow("picture in a span after a paragraph of text")
        << "<div><p>Find x.</p><span>" + picture + "</span></div>" << 200.0;
    QTest::newRow("picture and a closing break after a paragraph of text")
        << "<div><p>Find x.</p>" + picture + "<br></div>" << 200.0;
    QTest::newRow("picture after a paragraph of text, in a quotation")
        << "<blockquote><p>Find x.</p>" + picture + "</blockquote>" << 200.0;
    QTest::newRow("picture after a paragraph of text, in a table cell")
        << "<table><tr><td><p>Find x.</p>" + picture + "</td></tr></table>" << 200.0;
    QTest::newRow("two pictures after a line of text")
        << "<p>Find x.<br>" + picture + "<br>" + picture + "</p>" << 400.0;
    QTest::newRow("picture before a paragraph of text, in a division")
        << "<div>" + picture + "<p>Find x.</p></div>" << 200.0;
    QTest::newRow("picture before a break and a line of text") << "<div>" + picture + "<br>Find x.</div>" << 200.0;
    // A line height the content sets itself still applies to a picture on its own line: a factor
    // of 2 doubles the 200 px of extra picture to 400. Only the stylesheet's 160% is left out
    // there.
    QTest::newRow("picture with its own line height after a paragraph")
        << "<div style=\"line-height: 2\"><p>Find x.</p>" + picture + "</div>" << 400.0;
    QTest::newRow("picture in a table cell")
        << "<table><tr><td>" + picture + "</td><td>a cell of text</td></tr></table>" << 200.0;
    QTest::newRow("picture in a paragraph in a cell")
        << "<table><tr><td><p>" + picture + "</p></td></tr></table>" << 200.0;
    // A picture on a line with text keeps the text's 160 %: Qt sets one line height for a block, and
    // a line of text with a formula or a small figure in it is spaced as the other lines of text.
    QTest::newRow("picture and text in one paragraph") << "<p>See the figure " + picture + "</p>" << 320.0;
    QTest::newRow("picture and text in a span") << "<p><span>x = " + picture + "</span></p>" << 320.0;
    QTest::newRow("picture and text after a paragraph") << "<div><p>Find x.</p>x = " + picture + "</div>" << 320.0;
    QTest::newRow("picture and text after a break") << "<p>Find x.<br>x = " + picture + "</p>" << 320.0;
    // Qt gives the lines of a cell no line height of the body's: a cell's text lines are as high as
    // their content, with or without a picture.
    QTest::newRow("picture and text in one cell") << "<table><tr><td>x " + picture + "</td></tr></table>" << 200.0;
}

// Draws the same output with two picture heights and compares the results. What does not depend on
// the picture, such as margins and lines of text, is equal in both and cancels out in the
// subtraction.
void TestRichTextSerialiser::pictureLinesAreAsHighAsThePictures()
{
    QFETCH(QString, html);
    QFETCH(double, growth);
    const std::vector<RichTextBlock> blocks = render(html);
    QVERIFY(!blocks.empty());
    // Adds up the heights of all blocks, since a table at the top level is a document of its own.
    // The text width of 600 leaves room for two pictures of 120 px on one line, so no row gets an
    // extra line by wrapping.
    const auto drawnHeight = [&](int pictureHeight) {
        QImage picture(120, pictureHeight, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        qreal height = 0;
        for (const RichTextBlock &block : blocks) {
            QTextDocument document;
            // The picture has to be known before the layout asks for it, because its height
            // decides the height of the line.
            document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("fig.png")), picture);
            document.setHtml(QString::fromStdString(block.html));
            document.setTextWidth(600);
            height += document.size().height();
        }
        return height;
    };
    const qreal grown = drawnHeight(400) - drawnHeight(200);
    QString written;
    for (const RichTextBlock &block : blocks)
        written += QString::fromStdString(block.html);
    // One pixel of tolerance absorbs rounding in the layout. The two outcomes to be told apart,
    // 200 and 320, lie far outside it.
    QVERIFY2(qAbs(grown - growth) <= 1,
             qPrintable(QStringLiteral("grew by %1 px, not %2, in %3").arg(grown).arg(growth).arg(written)));
}

// In each row "Second" follows a block element without a paragraph of its own. The test finds the
// text by that word, so a new row has to use it too.
void TestRichTextSerialiser::textAfterABlockHasTheTextLineHeight_data()
{
    QTest::addColumn<QString>("html");
    QTest::newRow("text after a paragraph, in a division") << "<div><p>First</p>Second</div>";
    QTest::newRow("bold text after a paragraph, in a division") << "<div><p>First</p> <b>Second</b> </div>";
    QTest::newRow("text after a nested list, in a list item") << "<ul><li>Zero<ul><li>First</li></ul>Second</li></ul>";
    QTest::newRow("text after a paragraph, outside any division") << "<p>First</p>Second";
}

// Text after a block stands in a block of its own (Qt gives it one) with lines of 160 %, as the
// other lines of text.
void TestRichTextSerialiser::textAfterABlockHasTheTextLineHeight()
{
    // Searches loosely first and compares strictly afterwards. If "Second" ended up in the same
    // block as "First", the block would be found but its text would not match, and the message
    // then lists all the texts. Trimming allows for the spaces around the bold text.
    QFETCH(QString, html);
    const std::vector<RichTextBlock> blocks = render(html);
    QCOMPARE(blocks.size(), size_t(1));
    QTextDocument document;
    document.setHtml(QString::fromStdString(blocks[0].html));
    QStringList texts;
    QTextBlock second;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        texts << block.text();
        if (block.text().contains(QStringLiteral("Second")))
            second = block;
    }
    QVERIFY2(second.isValid() && second.text().trimmed() == QStringLiteral("Second"),
             qPrintable(texts.join(QStringLiteral(" | ")) + QStringLiteral(" from ")
                        + QString::fromStdString(blocks[0].html)));
    QCOMPARE(second.blockFormat().lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    QCOMPARE(second.blockFormat().lineHeight(), 160.0);
}

// The note "Motion and Forces" as the content ships it: lists of formulas and of text with
// formulas in it.
QString motionAndForcesNote()
{
    QFile file(qEnvironmentVariable("BP_SOURCE_DIR") + QStringLiteral("/content-src/1/questions/course_3_topics.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QJsonValue topic : QJsonDocument::fromJson(file.readAll()).array()) {
        if (topic[QStringLiteral("title")].toString() == QLatin1String("Motion and Forces"))
            return topic[QStringLiteral("content")].toString();
    }
    return {};
}

void TestRichTextSerialiser::listMarkersStandOnTheirFirstLine_data()
{
    QTest::addColumn<QString>("html");
    const QString note = motionAndForcesNote();
    QVERIFY2(!note.isEmpty(), "the shipped note is missing");
    QTest::newRow("Motion and Forces") << note;
    // Starting at 9 gives the markers "9." and "10.", so markers of one and of two digits are both
    // checked. The fraction makes the first line taller than plain text, while the second item is
    // an ordinary line to compare with.
    QTest::newRow("numbered, a formula first")
        << QStringLiteral("<ol start=\"9\"><li><math><mfrac><mn>1</mn><mn>2</mn></mfrac></math> of the "
                          "mass</li><li>Text alone</li></ol>");
    QTest::newRow("nested, a formula after text") << QStringLiteral(
        "<ul><li>Speed<ul><li>average <math><mfrac><mi>s</mi><mi>t</mi></mfrac></math></li></ul></li></ul>");
    QTest::newRow("a picture first, in a paragraph")
        << QStringLiteral("<ul><li><p><img src=\"fig.png\"> the graph</p></li></ul>");
}

// Each item of a list shows one marker, on the baseline of its first line, a line that a formula or
// a picture makes taller included: Qt drew its own bullets and numbers at the top of such a line,
// loose above the text, and Qt Quick's text items draw a bullet of their own for every item of a
// list. Each block is drawn by a Qt Quick text item, as the pages draw them; the formulas and
// pictures stand in as pictures 60 high.
void TestRichTextSerialiser::listMarkersStandOnTheirFirstLine()
{
    QFETCH(QString, html);
    const std::vector<RichTextBlock> blocks = render(html);
    QVERIFY(!blocks.empty());
    QImage tall(80, 60, QImage::Format_ARGB32);
    tall.fill(QColor(120, 200, 120));
    // The metrics used for the check and the font given to the text item must be the same;
    // otherwise the cap height would describe other letters than those drawn. 19 px is the
    // stylesheet's size.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(19);
    const QFontMetricsF metrics(font);
    // The markers are part of the block's text: a round, hollow or square bullet, or a number or
    // letter with a full stop, followed by a no-break space. Blocks that do not start this way,
    // such as a second paragraph within an item, are skipped.
    static const QRegularExpression itemMarker(QStringLiteral("^(\\x{2022}|\\x{25E6}|\\x{25AA}|\\w+\\.)\\x{00A0}"));
    // The directory is deleted when this object goes out of scope, so it has to outlive all the
    // views that load the scene from it.
    QTemporaryDir sceneDir;
    QFile scene(sceneDir.filePath(QStringLiteral("ListMarkerScene.qml")));
    QVERIFY(scene.open(QIODevice::WriteOnly));
    scene.write("import QtQuick\nRectangle { anchors.fill: parent; color: \"white\"\n"
                "    TextEdit { objectName: \"edit\"; x: 10; y: 10; width: 600; textFormat: TextEdit.RichText;"
                " readOnly: true; color: \"black\" } }\n");
    // Closing writes out what is still buffered; the view reads the file by its name, so the text
    // must be on disk by then.
    scene.close();
    // Counts the items that were really checked. Without it the test would pass even if no block
    // matched the marker pattern.
    int items = 0;
    for (const RichTextBlock &block : blocks) {
        QmlView view;
        QVERIFY2(view.load(QUrl::fromLocalFile(scene.fileName()).toString()), qPrintable(view.errors()));
        auto *edit = view.find<QQuickItem>(QStringLiteral("edit"));
        QVERIFY(edit);
        QTextDocument *document = edit->property("textDocument").value<QQuickTextDocument *>()->textDocument();
        const QString text = QString::fromStdString(block.html);
        static const QRegularExpression source(QStringLiteral("src=\"([^\"]+)\""));
        for (auto it = source.globalMatch(text); it.hasNext();)
            document->addResource(QTextDocument::ImageResource, QUrl(it.next().captured(1).replace("&amp;", "&")),
                                  tall);
        edit->setProperty("font", font);
        edit->setProperty("text", text);
        // The item stands 10 px below the top edge, and the 20 px leave as much below it, so the
        // whole block is inside the picture. Resizing may take effect later, which is why the next
        // line waits for the new height before the window is grabbed.
        view.window().resize(640, qCeil(edit->height()) + 20);
        QTRY_COMPARE(view.window().height(), qCeil(edit->height()) + 20);
        const QImage drawn = grabSettled(view.window());
        QVERIFY(!drawn.isNull());
        for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
            if (!itemMarker.match(b.text()).hasMatch())
                continue;
            ++items;
            const QTextLine first = b.layout()->lineAt(0);
            // The layout's positions are relative to the text item, while the grabbed picture
            // covers the whole window. Mapping to the scene adds the item's offset. Pixel
            // positions are then read as scene coordinates, which holds at a device pixel ratio of
            // 1.
            const QPointF at = edit->mapToScene(b.layout()->position());
            // The item's own column starts where its lines other than a hanging first one do; the
            // marker hangs into the room before it.
            const qreal column = at.x() + first.x() - b.blockFormat().textIndent();
            const qreal markerLeft = at.x() + first.x();
            const qreal top = at.y() + first.y();
            const qreal baseline = top + first.ascent();
            // The dark rows left of the column on the first line: the marker.
            qreal lowest = -1;
            qreal highest = -1;
            int strayAt = -1;
            for (int y = qFloor(top); y < qCeil(top + first.height()) && y < drawn.height(); ++y) {
                for (int x = 0; x < qFloor(column); ++x) {
                    if (qGray(drawn.pixel(x, y)) < 110) {
                        // Dark pixels more than 2 px left of where the first line begins cannot
                        // belong to its own marker, so something else has been drawn there. The 2
                        // px allow for glyphs that reach slightly past their start.
                        if (x < markerLeft - 2)
                            strayAt = x;
                        highest = highest < 0 ? y : highest;
                        lowest = y;
                        // The leftmost dark pixel is enough for a row: it marks the row as part of
                        // the marker, and it is also the one that would show a stray marker.
                        break;
                    }
                }
            }
            const QString item = b.text().left(30);
            // This check must come first: without a dark row both bounds are still -1, and the
            // middle worked out below would mean nothing.
            QVERIFY2(highest >= 0, qPrintable(QStringLiteral("no marker before \"%1\"").arg(item)));
            QVERIFY2(strayAt < 0,
                     qPrintable(QStringLiteral("a second marker at x %1 before \"%2\", whose own starts at %3")
                                    .arg(strayAt)
                                    .arg(item)
                                    .arg(markerLeft)));
            // The added 1 counts the full height of the lowest row: rows 30 to 37 cover the span
            // from 30 to 38, whose middle is 34. Both bounds are qreal, so halves are kept.
            const qreal middle = (highest + lowest + 1) / 2;
            // The middle has to lie between the top of a capital letter and the baseline, with 1
            // px to spare on both sides. A marker at the top of a line made tall by a 60 px
            // picture would lie well above that range.
            QVERIFY2(middle > baseline - metrics.capHeight() - 1 && middle < baseline + 1,
                     qPrintable(QStringLiteral("the marker of \"%1\" stands at %2, the line's text between %3 and %4")
                                    .arg(item)
                                    .arg(middle)
                                    .arg(baseline - metrics.capHeight())
                                    .arg(baseline)));
        }
    }
    QVERIFY(items > 0);
}

// Checks the interface that works with Qt's types: text, ids and links come back as QString and
// QStringList. The word with combining marks shows that letters outside ASCII survive the way
// through UTF-8 and back.
void TestRichTextSerialiser::qtFacade()
{
    const QList<QuestionHtmlBlock> blocks = QuestionHtml::render(
        QStringLiteral("<p>Ọ̀rọ̀ <a href=\"#t\">x</a></p><table id=\"t\"><tr><td>1</td></tr></table>"));
    // The count comes first because the lines below use both indexes.
    QCOMPARE(blocks.size(), 2);
    QVERIFY(!blocks[0].isTable);
    QVERIFY(blocks[0].html.contains(QStringLiteral("Ọ̀rọ̀")));
    QCOMPARE(blocks[0].links, QStringList { "#t" });
    QVERIFY(blocks[1].isTable);
    QCOMPARE(blocks[1].ids, QStringList { "t" });
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the code that moc
// generates for it has to be included here, after the class definition it refers to.
BP_TEST_MAIN(TestRichTextSerialiser)
#include "test_rich_text_serialiser.moc"
