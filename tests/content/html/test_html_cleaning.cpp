// The cleaning passes over question HTML, as golden input and output pairs: the body's HTML after
// cleaning, byte for byte.
#include "content/html/html_cleaning.h"
#include "test_registry.h"

#include <QtTest>

// Checks HtmlCleaning through two entry points: purifyData, which turns HTML text into an
// HtmlDocument, and spacingClassToDeclarations, which turns one class name into CSS declarations.
// The table-driven tests get their rows from a matching _data slot, and the remaining two build
// their input inline. No state is shared between slots, so they can run in any order. Expected
// values are compared as serialized text, so attribute order, spacing and semicolons count as part
// of the result.
class TestHtmlCleaning : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a test with its rows by name: cleans_data fills the table, then cleans runs
    // once per row. Renaming one without the other breaks the link.
    void cleans_data();
    void cleans();
    void spacingClasses_data();
    void spacingClasses();
    void addsHtmlHeadAndBody();
    void veryDeepNestingIsFlattened();
};

void TestHtmlCleaning::cleans_data()
{
    // Column names and types must match the QFETCH calls in cleans, as they are looked up by name
    // at run time.
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("cleaned");

    // Empty content at the end.
    QTest::newRow("trailing empty paragraph and no-break-space paragraph") << "<p>Text</p><p></p><p>&nbsp;</p>"
                                                                           << "<p>Text</p>";
    QTest::newRow("trailing breaks and blank text") << "<p>Text</p><br> <br>\n"
                                                    << "<p>Text</p>";
    // The same empty paragraph that is dropped at the end of the content gets a break here,
    // because content follows it.
    QTest::newRow("empty paragraph between two keeps one line") << "<p>One</p><p></p><p>Two</p>"
                                                                << "<p>One</p><p><br></p><p>Two</p>";
    QTest::newRow("blank div ends with exactly one break") << "<div>  \u00a0 </div><p>After</p>"
                                                           << "<div><br></div><p>After</p>";
    QTest::newRow("div with breaks and blank text ends with one break") << "<div><br> <br></div><p>After</p>"
                                                                        << "<div><br></div><p>After</p>";
    // The blank after the span is a text node of its own, so it can be removed whole.
    QTest::newRow("paragraph ending in blank text and an empty span loses both") << "<p>Text<span></span> </p>"
                                                                                 << "<p>Text</p>";
    // The space after "Text" survives because it belongs to a text node that has other content;
    // only the span goes.
    QTest::newRow("paragraph ending in a span of no-break spaces loses it") << "<p>Text <span>&nbsp;&nbsp;</span></p>"
                                                                            << "<p>Text </p>";
    QTest::newRow("paragraph ending in an image keeps everything") << "<p>See <img src=\"a.png\"></p>"
                                                                   << "<p>See <img src=\"a.png\"></p>";
    QTest::newRow("image at the end of the content stays") << "<p>See</p><img src=\"a.png\"><p></p>"
                                                           << "<p>See</p><img src=\"a.png\">";
    QTest::newRow("list items are not visited below a list") << "<ul><li>a<br></li><li>b <span> </span></li></ul>"
                                                             << "<ul><li>a<br></li><li>b <span> </span></li></ul>";
    // The div has other content, so its last break is removed rather than kept as in the blank div
    // rows. The nested paragraph's break stays.
    QTest::newRow("a paragraph keeps its break, the div around it drops its own")
        << "<div><p>a<br></p><span>b</span><br></div><p>c</p>"
        << "<div><p>a<br></p><span>b</span></div><p>c</p>";
    // With the comment last, the empty paragraph no longer counts as trailing, so it is given a
    // break instead of being dropped.
    QTest::newRow("a comment at the end stops the trimming") << "<p>a</p><p></p><!--x-->"
                                                             << "<p>a</p><p><br></p><!--x-->";
    // The tbody in the expected text comes from HTML parsing rules, not from a cleaning pass.
    QTest::newRow("table cells are not visited") << "<table><tr><td>a<br></td></tr></table>"
                                                 << "<table><tbody><tr><td>a<br></td></tr></tbody></table>";

    // Utility classes.
    QTest::newRow("class combination in order with a spacing class")
        << "<p class=\"text-center font-bold mt-2\">x</p>"
        << "<p class=\"text-center font-bold mt-2\" style=\"text-align: center; font-weight: bold; margin-top: "
           "4px;\">x</p>";
    // An existing style attribute keeps its place before class; a newly created one is appended
    // after the other attributes.
    QTest::newRow("own style first, class declarations after")
        << "<p style=\"color: red\" class=\"font-bold\">x</p>"
        << "<p style=\"color: red; font-weight: bold;\" class=\"font-bold\">x</p>";
    QTest::newRow("own style already ending in a semicolon")
        << "<p style=\" color: red; \" class=\"uppercase\">x</p>"
        << "<p style=\"color: red; text-transform: uppercase;\" class=\"uppercase\">x</p>";
    // The repeated text-lg yields one font-size, and the class attribute keeps its original
    // spacing.
    QTest::newRow("unknown classes and repeated names")
        << "<span class=\"  text-lg  foo text-lg\">x</span>"
        << "<span class=\"  text-lg  foo text-lg\" style=\"font-size: 18px;\">x</span>";
    QTest::newRow("only unknown classes leave the style alone") << "<span class=\"foo bar\">x</span>"
                                                                << "<span class=\"foo bar\">x</span>";
    // The tab makes this a single unknown name, so neither font-bold nor text-sm applies.
    QTest::newRow("a tab does not split class names") << "<span class=\"font-bold\ttext-sm\">x</span>"
                                                      << "<span class=\"font-bold\ttext-sm\">x</span>";

    QTest::newRow("overflowing spacing class adds nothing, the rest renders")
        << "<p class=\"m-99999999999999999999 font-bold\">x</p><p>after</p>"
        << "<p class=\"m-99999999999999999999 font-bold\" style=\"font-weight: bold;\">x</p><p>after</p>";
    QTest::newRow("blank style attribute is replaced") << "<p style=\"  \" class=\"text-xs\">x</p>"
                                                       << "<p style=\"font-size: 12px;\" class=\"text-xs\">x</p>";

    // Width and height attributes.
    QTest::newRow("width 300") << "<img src=\"a.png\" width=\"300\">"
                               << "<img src=\"a.png\" width=\"300\" style=\"width: 300px;\">";
    QTest::newRow("width 50%") << "<img src=\"a.png\" width=\"50%\">"
                               << "<img src=\"a.png\" width=\"50%\" style=\"width: 50%;\">";
    QTest::newRow("width 2em") << "<img src=\"a.png\" width=\"2em\">"
                               << "<img src=\"a.png\" width=\"2em\" style=\"width: 2em;\">";
    // Blanks are trimmed for the style value only, leaving the attribute as written. A number
    // without a unit gets px, so 12.5 becomes 12.5px.
    QTest::newRow("width 1.5rem, height 12.5")
        << "<img src=\"a.png\" width=\" 1.5rem \" height=\"12.5\">"
        << "<img src=\"a.png\" width=\" 1.5rem \" height=\"12.5\" style=\"width: 1.5rem; height: 12.5px;\">";
    QTest::newRow("width auto adds nothing") << "<img src=\"a.png\" width=\"auto\">"
                                             << "<img src=\"a.png\" width=\"auto\">";
    QTest::newRow("upper-case unit adds nothing") << "<img src=\"a.png\" width=\"20PX\">"
                                                  << "<img src=\"a.png\" width=\"20PX\">";
    // Property names are matched without regard to case, and width and height are decided
    // separately: the width is skipped while height is still added.
    QTest::newRow("existing WIDTH: in capitals gets no second width")
        << "<img src=\"a.png\" style=\"WIDTH:10px\" width=\"300\" height=\"40\">"
        << "<img src=\"a.png\" style=\"WIDTH:10px; height: 40px;\" width=\"300\" height=\"40\">";
    // The whole property name has to match; finding "width" inside "max-width" must not suppress
    // the new declaration.
    QTest::newRow("max-width is not a width")
        << "<img src=\"a.png\" style=\"max-width: 10px\" width=\"300\">"
        << "<img src=\"a.png\" style=\"max-width: 10px; width: 300px;\" width=\"300\">";
    QTest::newRow("class declarations come before the width")
        << "<div class=\"border p-1\" width=\"300\">x</div>"
        << "<div class=\"border p-1\" width=\"300\" style=\"border: 1px solid #e5e7eb; padding: 2px; width: "
           "300px;\">x</div>";
}

void TestHtmlCleaning::cleans()
{
    QFETCH(QString, input);
    QFETCH(QString, cleaned);
    // Named local, because the string_view passed below does not own its bytes and needs them
    // alive during the call.
    const QByteArray utf8 = input.toUtf8();
    const HtmlDocument document = HtmlCleaning::purifyData(std::string_view(utf8.constData(), utf8.size()));
    // QVERIFY returns from the test on failure, so the next line never dereferences a null body.
    QVERIFY(document.body());
    QCOMPARE(QString::fromStdString(document.body()->innerHtml()), cleaned);
}

void TestHtmlCleaning::spacingClasses_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("declarations");
    // Zero is a valid number and still gives a declaration, unlike the rejected names further
    // down, which give an empty list.
    QTest::newRow("margin 0") << "m-0" << QStringList { "margin: 0px" };
    QTest::newRow("horizontal margin 3") << "mx-3" << QStringList { "margin-left: 6px", "margin-right: 6px" };
    QTest::newRow("vertical padding 1") << "py-1" << QStringList { "padding-top: 2px", "padding-bottom: 2px" };
    QTest::newRow("each side") << "pr-12" << QStringList { "padding-right: 24px" };
    // Read as decimal: 007 is 7, doubled to 14px.
    QTest::newRow("leading zeros") << "mb-007" << QStringList { "margin-bottom: 14px" };
    // Twice 4611686018427387903 is 9223372036854775806, one below the signed 64-bit maximum. The
    // next number up would double past it, as the overflow row below checks.
    QTest::newRow("largest number that doubles")
        << "m-4611686018427387903" << QStringList { "margin: 9223372036854775806px" };
    QTest::newRow("upper-case letter") << "Mt-2" << QStringList {};
    QTest::newRow("upper-case side") << "mT-2" << QStringList {};
    QTest::newRow("without a number") << "mt-" << QStringList {};
    QTest::newRow("without a dash") << "mt2" << QStringList {};
    QTest::newRow("unknown side") << "mz-2" << QStringList {};
    QTest::newRow("negative") << "m--2" << QStringList {};
    QTest::newRow("trailing text") << "m-2x" << QStringList {};
    QTest::newRow("number that overflows when doubled") << "m-4611686018427387904" << QStringList {};
    // Here the number itself does not fit, before any doubling.
    QTest::newRow("number beyond 64 bits") << "p-99999999999999999999999" << QStringList {};
}

void TestHtmlCleaning::spacingClasses()
{
    QFETCH(QString, name);
    QFETCH(QStringList, declarations);
    QStringList got;
    for (const std::string &declaration : HtmlCleaning::spacingClassToDeclarations(name.toStdString()))
        got.append(QString::fromStdString(declaration));
    // List comparison is order-sensitive, so left must precede right and top must precede bottom.
    QCOMPARE(got, declarations);
}

void TestHtmlCleaning::addsHtmlHeadAndBody()
{
    const HtmlDocument document = HtmlCleaning::purifyData("plain <b>text</b>");
    QVERIFY(document.htmlElement());
    // Serializing from the root rather than the body makes the added html and head elements
    // visible.
    QCOMPARE(QString::fromStdString(document.root()->innerHtml()),
             QStringLiteral("<html><head></head><body>plain <b>text</b></body></html>"));
}

void TestHtmlCleaning::veryDeepNestingIsFlattened()
{
    std::string html;
    // The spans are never closed, so each one opens inside the previous one, far beyond the depth
    // limit.
    for (int i = 0; i < 100000; ++i)
        html += "<span>";
    html += "deep";
    const HtmlDocument document = HtmlCleaning::purifyData(html);
    QVERIFY(document.body());
    // Flattening may change the structure but must not lose or repeat the text.
    QCOMPARE(QString::fromStdString(document.body()->textContent()), QStringLiteral("deep"));
    int depth = 0;
    // Follows first children with a loop, so the check itself needs no recursion. The body counts
    // as one level and the final childless node is not counted: a body holding one span with text
    // gives 2.
    for (const HtmlNode *node = document.body(); node && !node->children().empty();
         node = node->children().front().get())
        ++depth;
    QVERIFY(depth <= HtmlDocument::maxDepth);
}

// The moc include has to follow the class, since Q_OBJECT is used in a .cpp file and the generated
// code needs the full definition.
BP_TEST_GUILESS_MAIN(TestHtmlCleaning)
#include "test_html_cleaning.moc"
