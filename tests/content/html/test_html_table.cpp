// The table decisions: which layout draws a table, the sizes it gets, and its grid with spans.
#include "content/html/html_dom.h"
#include "content/html/html_table.h"
#include "test_registry.h"

#include <QtTest>

namespace {

// The table node is reached through the document, so the two travel together and a caller keeps
// the Parsed alive for as long as it uses the pointer.
struct Parsed
{
    HtmlDocument document;
    const HtmlNode *table;
};

// Takes the pointer before the document is moved into the result, so it relies on the nodes
// staying at their addresses when an HtmlDocument is moved. The callers check table before using
// it.
Parsed parsedTable(const QString &html)
{
    // The view handed to parse does not own its bytes, so the array needs a name and must outlive
    // that call.
    const QByteArray utf8 = html.toUtf8();
    HtmlDocument document = HtmlDocument::parse(std::string_view(utf8.constData(), utf8.size()));
    const HtmlNode *table = document.root()->findFirst("table");
    return { std::move(document), table };
}

// Turns an optional size into text that a data row can hold. "none" keeps a missing size apart
// from 0, and whole numbers come out without decimals: 350.0 gives "350", 2.5 gives "2.5".
QString size(const std::optional<double> &value)
{
    return value ? QString::number(*value) : QStringLiteral("none");
}

} // namespace

// Qt Test runs each slot once per row of the _data slot with the same name, and QFETCH finds a
// column by its name and type, so both must change together. Q_OBJECT in a .cpp file also needs
// the .moc include at the end.
class TestHtmlTable : public QObject
{
    Q_OBJECT

private slots:
    void dimensions_data();
    void dimensions();
    void resolvesDimension_data();
    void resolvesDimension();
    void styleProperty_data();
    void styleProperty();
    void decides_data();
    void decides();
    void laysOut_data();
    void laysOut();
};

// The table column holds just the opening tag; dimensions() adds a row and the closing tag.
// Percentages are taken of the 700 passed there.
void TestHtmlTable::dimensions_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::newRow("width 50% of 700") << "<table width=\"50%\">"
                                      << "350"
                                      << "none";
    QTest::newRow("width 600") << "<table width=\"600\">"
                               << "600"
                               << "none";
    // The unit is dropped, not scaled by a font size: 2em becomes 2.
    QTest::newRow("width 2em is 2 pixels") << "<table width=\"2em\">"
                                           << "2"
                                           << "none";
    // With no width attribute the style is read: 80% of 700 is 560.
    QTest::newRow("style width 80%") << "<table style=\"width: 80%\">"
                                     << "560"
                                     << "none";
    // The presence of the attribute decides, not whether it can be read: "auto" gives no number,
    // and the 300px of the style is still not tried.
    QTest::newRow("attribute auto blocks the style") << "<table width=\"auto\" style=\"width: 300px\">"
                                                     << "none"
                                                     << "none";
    // elementDimensions gets a single reference length, so a height percentage uses it too: 10% of
    // 700 is 70.
    QTest::newRow("height 10% is a share of the width") << "<table height=\"10%\">"
                                                        << "none"
                                                        << "70";
    QTest::newRow("style in any case, height from the style") << "<table style=\"WIDTH: 40px; Height:2.5rem\">"
                                                              << "40"
                                                              << "2.5";
    // The property name has to match as a whole; the "width" at the end of "max-width" does not
    // count.
    QTest::newRow("max-width is not a width") << "<table style=\"max-width: 10px\">"
                                              << "none"
                                              << "none";
    // Unlike property names, units depend on case: 12PX gives nothing, while a lower-case px is
    // accepted.
    QTest::newRow("upper-case unit cannot be read") << "<table width=\"12PX\">"
                                                    << "none"
                                                    << "none";
    QTest::newRow("no size") << "<table>"
                             << "none"
                             << "none";
}

void TestHtmlTable::dimensions()
{
    QFETCH(QString, table);
    QFETCH(QString, width);
    QFETCH(QString, height);
    const Parsed parsed = parsedTable(table + "<tr><td>a</td></tr></table>");
    // QVERIFY leaves the slot on failure, so a null table does not reach the calls below.
    QVERIFY(parsed.table);
    const HtmlTable::ResolvedDimensions dimensions = HtmlTable::elementDimensions(parsed.table, 700);
    QCOMPARE(size(dimensions.width), width);
    QCOMPARE(size(dimensions.height), height);
    // Without the width, only the height is resolved.
    const HtmlTable::ResolvedDimensions heightOnly = HtmlTable::elementDimensions(parsed.table, 700, false);
    QCOMPARE(size(heightOnly.width), QStringLiteral("none"));
    // Leaving out the width must not change the height, so the same expected value serves both
    // calls.
    QCOMPARE(size(heightOnly.height), height);
}

void TestHtmlTable::resolvesDimension_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("resolved");
    // Text made of spaces counts as no value, not as 0.
    QTest::newRow("blank") << "  "
                           << "none";
    // Spaces around the value are ignored: 25% of 700 is 175.
    QTest::newRow("percentage with spaces") << " 25% "
                                            << "175";
    QTest::newRow("percentage that is not a number") << "abc%"
                                                     << "none";
    QTest::newRow("rem") << "3rem"
                         << "3";
    QTest::newRow("decimal px") << "12.5px"
                                << "12.5";
    QTest::newRow("unit alone") << "px"
                                << "none";
    // One unit at most is accepted: before the last px stands "3px", which is not a number.
    QTest::newRow("two units") << "3pxpx"
                               << "none";
    // Some number parsers accept this word as an infinite value; it must still come out as no
    // size.
    QTest::newRow("infinity is no size") << "Infinity"
                                         << "none";
}

void TestHtmlTable::resolvesDimension()
{
    QFETCH(QString, text);
    QFETCH(QString, resolved);
    const std::string value = text.toStdString();
    QCOMPARE(size(HtmlTable::resolveDimension(&value, 700)), resolved);
    // The argument is a pointer so that null can stand for a missing value, which gives no size.
    QCOMPARE(size(HtmlTable::resolveDimension(nullptr, 700)), QStringLiteral("none"));
}

// The property looked up is "width" in every row; see styleProperty().
void TestHtmlTable::styleProperty_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("value");
    // The first declaration wins here, 10px and not 20px, although in CSS the later one would.
    QTest::newRow("first match, trimmed") << "width: 10px ; width: 20px"
                                          << "10px";
    QTest::newRow("after a semicolon") << "color: red;  width :5em"
                                       << "5em";
    QTest::newRow("name inside another name") << "border-width: 2px"
                                              << "none";
    // Nothing at all between colon and semicolon sends the search on to the next declaration.
    QTest::newRow("empty value skipped") << "width:;width:3px"
                                         << "3px";
    // A single space is enough to count as a value. It is trimmed to an empty string, which
    // differs from "none".
    QTest::newRow("blank value is a value") << "width: ;"
                                            << "";
    QTest::newRow("absent") << "height: 2px"
                            << "none";
}

void TestHtmlTable::styleProperty()
{
    QFETCH(QString, style);
    QFETCH(QString, value);
    const std::optional<std::string> found = HtmlTable::styleProperty(style.toStdString(), "width");
    QCOMPARE(found ? QString::fromStdString(*found) : QStringLiteral("none"), value);
}

// own is the expected answer of shouldUseAppRenderer: true for block content in a cell, or for a
// width or height on the table.
void TestHtmlTable::decides_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("own");
    QTest::newRow("text and inline markup only")
        << "<table><tr><td>a <b>b</b> <sub>2</sub> <img src=x.png></td></tr></table>" << false;
    QTest::newRow("a cell with a paragraph") << "<table><tr><td><p>a</p></td></tr></table>" << true;
    // The search goes through all levels below a cell, here th, span, then ul.
    QTest::newRow("a list deep in a cell")
        << "<table><tr><th><span><ul><li>a</li></ul></span></th></tr></table>" << true;
    // A display value in the style outranks the tag's usual kind, in both directions: this span
    // counts as a block, the div in the next row does not.
    QTest::newRow("a span shown as a block")
        << "<table><tr><td><span style=\"display: block\">a</span></td></tr></table>" << true;
    QTest::newRow("a div shown inline") << "<table><tr><td><div style=\"display:inline\">a</div></td></tr></table>"
                                        << false;
    QTest::newRow("a nested table") << "<table><tr><td><table><tr><td>a</td></tr></table></td></tr></table>" << true;
    QTest::newRow("a formula") << "<table><tr><td><math><mi>x</mi></math></td></tr></table>" << false;
    // Blocks outside the cells do not count, so the paragraph in the caption changes nothing.
    QTest::newRow("a block in the caption only")
        << "<table><caption><p>c</p></caption><tr><td>a</td></tr></table>" << false;
    // The attribute only has to be there; "auto" is enough although it resolves to no size.
    QTest::newRow("a width attribute") << "<table width=\"auto\"><tr><td>a</td></tr></table>" << true;
    QTest::newRow("a height attribute") << "<table height=\"1\"><tr><td>a</td></tr></table>" << true;
    QTest::newRow("a height in the style") << "<table style=\"HEIGHT: 3px\"><tr><td>a</td></tr></table>" << true;
    QTest::newRow("no rows, no size") << "<table></table>" << false;
}

void TestHtmlTable::decides()
{
    QFETCH(QString, html);
    QFETCH(bool, own);
    const Parsed parsed = parsedTable(html);
    QVERIFY(parsed.table);
    QCOMPARE(HtmlTable::shouldUseAppRenderer(parsed.table), own);
}

// A cell is written text@row,column, both from 0, then xN for a column span and vN for a row span
// above 1. Placeholders follow after all the cells, row by row.
void TestHtmlTable::laysOut_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("grid");
    QTest::newRow("no rows") << "<table width=\"300\"></table>"
                             << "columns 0:";
    // Both rows fill three columns: b starts at column 1 and covers 1 and 2, above d and e.
    QTest::newRow("spans 1+2 against 1+1+1")
        << "<table><tr><td>a</td><td colspan=\"2\">b</td></tr><tr><td>c</td><td>d</td><td>e</td></tr></table>"
        << "columns 3: a@0,0 b@0,1x2 c@1,0 d@1,1 e@1,2";
    QTest::newRow("a short row is padded")
        << "<table><tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td></tr></table>"
        << "columns 3: a@0,0 b@0,1 c@0,2 d@1,0 empty@1,1 empty@1,2";
    // a holds column 0 in both rows, so c, the first cell of its row, lands in column 1.
    QTest::newRow("a row span pushes the cells below to the right")
        << "<table><tr><td rowspan=\"2\">a</td><td>b</td></tr><tr><td>c</td></tr></table>"
        << "columns 2: a@0,0v2 b@0,1 c@1,1";
    // a covers rows 0 and 1 in columns 0 and 1, which leaves column 2 to b and c. Row 2 is free
    // again and starts at column 0.
    QTest::newRow("row and column span together")
        << "<table><tr><th colspan=2 "
           "rowspan=2>a</th><th>b</th></tr><tr><td>c</td></tr><tr><td>d</td><td>e</td><td>f</td></tr></table>"
        << "columns 3: a@0,0x2v2 b@0,2 c@1,2 d@2,0 e@2,1 f@2,2";
    QTest::newRow("a row span past the last row stops there")
        << "<table><tr><td rowspan=\"9\">a</td><td>b</td></tr><tr><td>c</td></tr></table>"
        << "columns 2: a@0,0v2 b@0,1 c@1,1";
    // The span becomes 3, the number of rows. b and c move to column 1, so row 0 lacks a cell
    // there and gets a placeholder.
    QTest::newRow("row span 0 reaches the last row")
        << "<table><tr><td rowspan=\"0\">a</td></tr><tr><td>b</td></tr><tr><td>c</td></tr></table>"
        << "columns 2: a@0,0v3 b@1,1 c@2,1 empty@0,1";
    // x, 0 and -3 count as 1, and 5000 is cut to 1000, which sets the column count. Only the
    // leading whole number is read: "2e91" is 2 and " 3.7 " is 3, so e covers columns 0 to 1, f
    // covers 2 to 4, and placeholders fill 5 to 999.
    QTest::newRow("bad and huge column spans")
        << "<table><tr><td colspan=\"x\">a</td><td colspan=\"0\">b</td><td colspan=\"-3\">c</td></tr><tr><td "
           "colspan=\"5000\">d</td></tr><tr><td colspan=\"2e91\" rowspan=\"-1e300\">e</td><td colspan=\" 3.7 "
           "\">f</td></tr></table>"
        << "columns 1000: a@0,0 b@0,1 c@0,2 d@1,0x1000 e@2,0x2 f@2,2x3 empty@0,3..999 empty@2,5..999";
    // textContent includes the nested table, hence "xn", but the nested row adds no row to the
    // outer grid.
    QTest::newRow("sections in order, a nested table's rows left out")
        << "<table><thead><tr><th>h</th></tr></thead><tbody><tr><td>x<table><tr><td>n</td></tr></table></td></tr></"
           "tbody><tfoot><tr><td>f</td></tr></tfoot></table>"
        << "columns 1: h@0,0 xn@1,0 f@2,0";
}

void TestHtmlTable::laysOut()
{
    QFETCH(QString, html);
    QFETCH(QString, grid);
    const Parsed parsed = parsedTable(html);
    QVERIFY(parsed.table);
    const HtmlTable::Grid layout = HtmlTable::layout(parsed.table);
    QStringList parts;
    for (const HtmlTable::GridCell &cell : layout.cells) {
        QString part = QStringLiteral("%1@%2,%3")
                           .arg(QString::fromStdString(cell.element->textContent()))
                           .arg(cell.row)
                           .arg(cell.column);
        if (cell.columnSpan > 1)
            part += QStringLiteral("x%1").arg(cell.columnSpan);
        if (cell.rowSpan > 1)
            part += QStringLiteral("v%1").arg(cell.rowSpan);
        parts.append(part);
    }
    // placeholders is indexed by row, and each entry lists the columns without a cell in that row.
    for (size_t r = 0; r < layout.placeholders.size(); ++r) {
        const std::vector<int> &empty = layout.placeholders[r];
        if (empty.size() > 3) // a long run of placeholders, written as a range
            parts.append(QStringLiteral("empty@%1,%2..%3").arg(r).arg(empty.front()).arg(empty.back()));
        else
            for (int column : empty)
                parts.append(QStringLiteral("empty@%1,%2").arg(r).arg(column));
    }
    // Without cells or placeholders the built text ends in "columns 0: ", so an expected grid that
    // ends in a colon gets the same space added.
    QCOMPARE(QStringLiteral("columns %1: ").arg(layout.columns) + parts.join(' '),
             grid.endsWith(':') ? grid + ' ' : grid);
}

BP_TEST_GUILESS_MAIN(TestHtmlTable)
#include "test_html_table.moc"
