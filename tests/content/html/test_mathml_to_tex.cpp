// MathML to TeX: golden conversions, and a property check over every formula of the shipped
// content: brace-balanced TeX without an unescaped percent sign.
#include "content/html/html_dom.h"
#include "content/html/mathml_to_tex.h"
#include "test_registry.h"

#include <QDirIterator>
#include <QtTest>

#include <nlohmann/json.hpp>

namespace {

// Converts the first math element of the text. A missing one gives a marker string, so the
// comparison in converts() fails with a readable difference instead of following a null pointer.
// The result is a string of its own and outlives the local document.
QString texOf(const QString &html)
{
    const QByteArray utf8 = html.toUtf8();
    const HtmlDocument document = HtmlDocument::parse(std::string_view(utf8.constData(), utf8.size()));
    const HtmlNode *math = document.root()->findFirst("math");
    if (!math)
        return QStringLiteral("<no math element>");
    return QString::fromStdString(MathmlToTex::mathElementToTex(math));
}

// An unescaped percent sign starts a comment in TeX and would swallow the rest of the line. A
// backslash takes the next character with it, so "50\%" passes, while in "\\%" the two backslashes
// form a pair and the percent sign is reported.
bool hasUnescapedPercent(std::string_view tex)
{
    for (size_t i = 0; i < tex.size(); ++i) {
        if (tex[i] == '\\') {
            ++i; // the escaped character
            continue;
        }
        if (tex[i] == '%')
            return true;
    }
    return false;
}

// Walks the JSON depth first and appends each string value to out. Iterating over an object yields
// its values, so keys are not collected; numbers, booleans and nulls are passed over.
void collectStrings(const nlohmann::json &value, std::vector<std::string> &out)
{
    if (value.is_string()) {
        out.push_back(value.get<std::string>());
    } else if (value.is_structured()) {
        for (const auto &item : value)
            collectStrings(item, out);
    }
}

// The control words of a TeX text in order ("\\sin x" gives "sin"; control symbols are left out).
QStringList texControlWords(std::string_view tex)
{
    QStringList words;
    for (size_t i = 0; i < tex.size(); ++i) {
        if (tex[i] != '\\')
            continue;
        size_t end = i + 1;
        // Only ASCII letters belong to a control word, so a digit, a space or another backslash
        // ends it.
        while (end < tex.size() && ((tex[end] >= 'a' && tex[end] <= 'z') || (tex[end] >= 'A' && tex[end] <= 'Z')))
            ++end;
        // No letter after the backslash means a control symbol or the end of the text; neither
        // adds a word.
        if (end > i + 1)
            words.append(QString::fromUtf8(tex.substr(i + 1, end - i - 1)));
        // The loop adds one more. After a word, i goes back to its last letter so that a backslash
        // right behind it is seen: "\ln\pi" gives ln and pi. After a control symbol the symbol
        // itself is skipped, so in "\\sin" the second backslash does not start a word.
        i = end > i + 1 ? end - 1 : i + 1;
    }
    return words;
}

} // namespace

// converts() holds the exact expected TeX, row by row. The other slots test rules that must hold
// for wider input: table entries next to a letter, balance and escaping over the content files,
// and the same golden inputs again with harder ones added. Qt Test pairs each slot with the _data
// slot of the same name.
class TestMathmlToTex : public QObject
{
    Q_OBJECT

private slots:
    void converts_data();
    void converts();
    void tableEntriesStayApartFromALetter_data();
    void tableEntriesStayApartFromALetter();
    void shippedFormulasAreBalanced();
    void fixtureFormulasAreBalanced_data();
    void fixtureFormulasAreBalanced();
    void escapesText();
    void normalisesOutsideText_data();
    void normalisesOutsideText();
};

// The expected strings are C++ literals, so each TeX backslash is written twice. A single space
// after a command is part of the expected output, not layout.
void TestMathmlToTex::converts_data()
{
    QTest::addColumn<QString>("mathml");
    QTest::addColumn<QString>("tex");

    // The annotation rule.
    QTest::newRow("TeX annotation is used, trimmed")
        << "<math><semantics><mrow><mi>y</mi></mrow><annotation encoding=\"application/x-tex\"> x^2 "
           "</annotation></semantics></math>"
        << "x^2";
    QTest::newRow("encoding TeX in capitals")
        << "<math><semantics><mi>y</mi><annotation encoding=\"TeX\">a</annotation></semantics></math>"
        << "a";
    // The encoding is searched for "tex" as a part, and "text/plain" starts with it.
    QTest::newRow("encoding text/plain contains tex")
        << "<math><semantics><mi>y</mi><annotation encoding=\"text/plain\">b</annotation></semantics></math>"
        << "b";
    // The first annotation with a TeX encoding settles the matter. It is blank, so the MathML
    // gives y, and the second annotation with z is not tried.
    QTest::newRow("first matching annotation blank: the MathML is converted")
        << "<math><semantics><mi>y</mi><annotation encoding=\"TeX\">  </annotation><annotation "
           "encoding=\"TeX\">z</annotation></semantics></math>"
        << "y";
    QTest::newRow("annotation without a TeX encoding is not used")
        << "<math><semantics><mi>y</mi><annotation encoding=\"MathML\">q</annotation></semantics></math>"
        << "y";
    // Annotation text goes through the same symbol replacement as converted markup: × becomes
    // "\times " with its space, so the 3 stays apart.
    QTest::newRow("annotation TeX is normalised")
        << "<math><semantics><mi>y</mi><annotation encoding=\"TeX\">2×3</annotation></semantics></math>"
        << "2\\times 3";

    // Presentation markup.
    QTest::newRow("msup with three children concatenates") << "<math><msup><mi>a</mi><mi>b</mi><mi>c</mi></msup></math>"
                                                           << "abc";
    QTest::newRow("msup") << "<math><msup><mi>x</mi><mn>2</mn></msup></math>"
                          << "x^{2}";
    QTest::newRow("munder") << "<math><munder><mi>x</mi><mn>0</mn></munder></math>"
                            << "x_{0}";
    // The integral sign has no replacement and stays a Unicode character; only the scripts are
    // added.
    QTest::newRow("msubsup") << "<math><msubsup><mo>∫</mo><mn>0</mn><mn>1</mn></msubsup></math>"
                             << "∫_{0}^{1}";
    QTest::newRow("mfrac of a and b") << "<math><mfrac><mi>a</mi><mi>b</mi></mfrac></math>"
                                      << "\\frac{a}{b}";
    // MathML puts the radicand first and the index second, while TeX writes the index first, so
    // the two swap places.
    QTest::newRow("mroot: second child is the index") << "<math><mroot><mi>x</mi><mn>3</mn></mroot></math>"
                                                      << "\\sqrt[3]{x}";
    // All children together form one radicand, so no mrow is needed around them.
    QTest::newRow("msqrt of several children") << "<math><msqrt><mi>x</mi><mo>+</mo><mn>1</mn></msqrt></math>"
                                               << "\\sqrt{x+1}";
    // The first and third child are drawn, 4 and 12; the 3 and the trailing 0 are left out.
    QTest::newRow("mlongdiv") << "<math><mlongdiv><mn>4</mn><mn>3</mn><mn>12</mn><mn>0</mn></mlongdiv></math>"
                              << "4\\overline{)12}";
    // Scripts come in pairs, subscript then superscript. Those after mprescripts go in front of
    // the base, on an empty group {}, so that they do not attach to whatever precedes the formula.
    QTest::newRow("mmultiscripts with pre- and postscripts")
        << "<math><mmultiscripts><mi>X</mi><mi>a</mi><mi>b</mi><mprescripts/><mi>c</mi><mi>d</mi></mmultiscripts></"
           "math>"
        << "{}_c^d X_a^b ";
    // none fills its place in a pair without output, so 14 stays a superscript and 6 a subscript.
    // 14 needs braces because TeX would take just the 1 as the script.
    QTest::newRow("mmultiscripts: none takes its turn, longer scripts braced")
        << "<math><mmultiscripts><mi>C</mi><none/><mn>14</mn><mprescripts/><mn>6</mn><none/></mmultiscripts></math>"
        << "{}_6 C^{14} ";
    QTest::newRow("mtext escapes percent and ampersand") << "<math><mtext> 50% &amp; more </mtext></math>"
                                                         << "\\text{50\\% \\& more}";
    // The {} ends the command name; without it the b that follows would become part of it.
    QTest::newRow("ms escapes a backslash") << "<math><ms>a\\b</ms></math>"
                                            << "\\text{a\\textbackslash{}b}";
    QTest::newRow("mo times") << "<math><mo>×</mo></math>"
                              << "\\times ";
    QTest::newRow("minus sign inside a longer token") << "<math><mn>3−2</mn></math>"
                                                      << "3-2";
    // A token is looked up as a whole. csch is no standard TeX command and therefore gets
    // \operatorname, and lone braces are escaped. No spaces are needed, since each next backslash
    // ends the name before it.
    QTest::newRow("token table") << "<math><mi>sin</mi><mi>csch</mi><mo>{</mo><mo>}</mo></math>"
                                 << "\\sin\\operatorname{csch}\\{\\}";
    // Without the space TeX would read one unknown command, \sinx.
    QTest::newRow("function name before a letter") << "<math><mi>sin</mi><mi>x</mi></math>"
                                                   << "\\sin x";
    QTest::newRow("log before a letter") << "<math><mrow><mi>log</mi><mi>x</mi></mrow></math>"
                                         << "\\log x";
    QTest::newRow("cos before a letter in a script")
        << "<math><msup><mrow><mi>cos</mi><mi>t</mi></mrow><mn>2</mn></msup></math>"
        << "\\cos t^{2}";
    // The HTML parser decodes the source once, so the token's text is "&alpha;". That form is then
    // turned into the command, with a space before the letter.
    QTest::newRow("entity command before a letter") << "<math><mi>&amp;alpha;</mi><mi>b</mi></math>"
                                                    << "\\alpha b";
    // A digit or a backslash cannot extend a command name, so no space is put in here.
    QTest::newRow("function name before a digit or a command")
        << "<math><mi>ln</mi><mn>2</mn><mi>ln</mi><mi>&amp;pi;</mi></math>"
        << "\\ln2\\ln\\pi";
    QTest::newRow("entity form") << "<math><mi>&amp;alpha;</mi></math>"
                                 << "\\alpha";
    // selection counts from 1, so 2 picks b.
    QTest::newRow("maction selection 2") << "<math><maction selection=\"2\"><mi>a</mi><mi>b</mi></maction></math>"
                                         << "b";
    // A selection beyond the children falls back to the last one: 9 of 3 gives c.
    QTest::newRow("maction selection 9 of three")
        << "<math><maction selection=\"9\"><mi>a</mi><mi>b</mi><mi>c</mi></maction></math>"
        << "c";
    QTest::newRow("maction non-numeric selection")
        << "<math><maction selection=\"x\"><mi>a</mi><mi>b</mi></maction></math>"
        << "a";
    // The defaults are round brackets and a comma, and the default comma is followed by a space. A
    // separator given by attribute gets none, as in "a;b" further down.
    QTest::newRow("mfenced without attributes") << "<math><mfenced><mi>a</mi><mi>b</mi></mfenced></math>"
                                                << "\\left(a, b\\right)";
    QTest::newRow("mspace") << "<math><mi>a</mi><mspace/><mi>b</mi></math>"
                            << "a\\,b";
    // annotation-xml is passed over although it comes first, so its q does not appear.
    QTest::newRow("semantics without annotation: first other child")
        << "<math><semantics><annotation-xml>q</annotation-xml><mi>v</mi></semantics></math>"
        << "v";
    QTest::newRow("mtable") << "<math><mtable><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr><mtr><mtd><mi>c</"
                               "mi></mtd><mtd><mi>d</mi></mtd></mtr></mtable></math>"
                            << "\\begin{matrix}a & b \\\\ c & d\\end{matrix}";
    // The first cell of an mlabeledtr is its label; the matrix starts with the second.
    QTest::newRow("mlabeledtr drops the label")
        << "<math><mtable><mlabeledtr><mtd><mtext>(1)</mtext></mtd><mtd><mi>x</mi></mtd></mlabeledtr></mtable></math>"
        << "\\begin{matrix}x\\end{matrix}";
    // Both elements act as plain wrappers: the content of mphantom stays visible, and menclose
    // adds no border.
    QTest::newRow("mphantom is shown, menclose draws nothing")
        << "<math><mphantom><mi>a</mi></mphantom><menclose><mi>b</mi></menclose></math>"
        << "ab";

    // Content markup.
    QTest::newRow("minus with one operand") << "<math><apply><minus/><ci>x</ci></apply></math>"
                                            << "-x";
    QTest::newRow("minus with two operands") << "<math><apply><minus/><ci>x</ci><ci>y</ci></apply></math>"
                                             << "x-y";
    QTest::newRow("plus and times")
        << "<math><apply><plus/><ci>a</ci><apply><times/><cn>2</cn><ci>b</ci></apply></apply></math>"
        << "a+2\\times b";
    // Without a degree element the first operand is the radicand and the second the index, so 3
    // ends up under the root and x becomes the index.
    QTest::newRow("root: second operand is the index") << "<math><apply><root/><cn>3</cn><ci>x</ci></apply></math>"
                                                       << "\\sqrt[x]{3}";
    QTest::newRow("root: the degree is the index")
        << "<math><apply><root/><degree><cn>3</cn></degree><ci>x</ci></apply></math>"
        << "\\sqrt[3]{x}";
    // degree is found by its tag, not by its position, and the remaining operand is the radicand.
    QTest::newRow("root: degree after the radicand")
        << "<math><apply><root/><apply><plus/><ci>x</ci><cn>1</cn></apply><degree><ci>n</ci></degree></apply></math>"
        << "\\sqrt[n]{x+1}";
    // A fraction takes two operands; the third, c, is dropped.
    QTest::newRow("divide") << "<math><apply><divide/><ci>a</ci><ci>b</ci><ci>c</ci></apply></math>"
                            << "\\frac{a}{b}";
    QTest::newRow("power") << "<math><apply><power/><ci>x</ci><cn>2</cn></apply></math>"
                           << "x^{2}";
    QTest::newRow("relations") << "<math><apply><leq/><ci>a</ci><ci>b</ci></apply></math>"
                               << "a\\le b";
    QTest::newRow("abs") << "<math><apply><abs/><ci>x</ci></apply></math>"
                         << "\\left|x\\right|";
    QTest::newRow("factorial") << "<math><apply><factorial/><cn>5</cn></apply></math>"
                               << "5!";
    QTest::newRow("floor") << "<math><apply><floor/><ci>x</ci></apply></math>"
                           << "\\left\\lfloor x \\right\\rfloor";
    QTest::newRow("sin applied") << "<math><apply><sin/><ci>x</ci></apply></math>"
                                 << "\\sin\\left(x\\right)";
    // and is not written between its operands: its table value stands in front, like a function
    // name, and the operands follow in brackets.
    QTest::newRow("and: table value and operands") << "<math><apply><and/><ci>a</ci><ci>b</ci></apply></math>"
                                                   << "\\land \\left(a,b\\right)";
    // An operator without a table entry is written by its tag name, as plain letters without a
    // backslash.
    QTest::newRow("unknown operator: its name") << "<math><apply><gcd/><cn>4</cn><cn>6</cn></apply></math>"
                                                << "gcd\\left(4,6\\right)";
    QTest::newRow("ci operator is named by its text") << "<math><apply><ci>f</ci><ci>x</ci></apply></math>"
                                                      << "f\\left(x\\right)";
    // The text of a csymbol is looked up as well, so "sin" gives the command and not three
    // letters.
    QTest::newRow("csymbol operator is named by its text")
        << "<math><apply><csymbol>sin</csymbol><ci>x</ci></apply></math>"
        << "\\sin\\left(x\\right)";
    QTest::newRow("lone constants") << "<math><pi/><infinity/><reals/></math>"
                                    << "\\pi\\infty\\mathbb{R}";
    QTest::newRow("lone constant before a letter") << "<math><pi/><ci>r</ci></math>"
                                                   << "\\pi r";
    // The two operands are joined without a sign between them, and the join still needs the space,
    // or \pi and r would become \pir.
    QTest::newRow("operands joined without a sign") << "<math><apply><abs/><pi/><ci>r</ci></apply></math>"
                                                    << "\\left|\\pi r\\right|";
    // Two joins in one row: the constant before the name f, and an operator outside any apply,
    // determinant, which is written as its command before A.
    QTest::newRow("applied function after a constant")
        << "<math><pi/><apply><ci>f</ci><ci>x</ci></apply><determinant/><ci>A</ci></math>"
        << "\\pi f\\left(x\\right)\\det A";
    // otherwise has no condition of its own, so the word itself fills the second column.
    QTest::newRow("piecewise")
        << "<math><piecewise><piece><cn>1</cn><ci>x</ci></piece><otherwise><cn>0</cn></otherwise></piecewise></math>"
        << "\\begin{cases}1 & x \\\\ 0 & \\text{otherwise}\\end{cases}";
    // An apply without an operator gives an empty string, not an error.
    QTest::newRow("empty apply") << "<math><apply></apply></math>"
                                 << "";

    // Sound behaviour where the plain rules would give broken TeX.
    QTest::newRow("percent in a token is escaped") << "<math><mn>50%</mn><mi>x</mi></math>"
                                                   << "50\\%x";
    QTest::newRow("hash, dollar, ampersand, underscore escaped")
        << "<math><mi>#</mi><mi>$</mi><mo>&amp;</mo><mi>a_b</mi></math>"
        << "\\#\\$\\&a\\_b";
    QTest::newRow("braces inside a longer token escaped") << "<math><mi>{x</mi></math>"
                                                          << "\\{x";
    // A bare backslash would escape the closing brace of the numerator and leave the fraction
    // open, so it becomes a command, with a space to end its name.
    QTest::newRow("backslash in a token") << "<math><mfrac><mi>a\\</mi><mi>b</mi></mfrac></math>"
                                          << "\\frac{a\\backslash }{b}";
    // The brace means this is no entity form, so its characters are escaped one by one as ordinary
    // text.
    QTest::newRow("entity form needs a name of letters") << "<math><mi>&amp;a{b;</mi></math>"
                                                         << "\\&a\\{b;";
    QTest::newRow("mfenced braces") << "<math><mfenced open=\"{\" close=\"}\"><mi>a</mi></mfenced></math>"
                                    << "\\left\\{a\\right\\}";
    // \left and \right each require a delimiter, so an empty one becomes a dot, which draws
    // nothing.
    QTest::newRow("mfenced empty delimiter") << "<math><mfenced open=\"\" close=\"|\"><mi>a</mi></mfenced></math>"
                                             << "\\left.a\\right|";
    // The space after \langle keeps it apart from the a. The closing delimiter gets the same space
    // although nothing follows it.
    QTest::newRow("mfenced angle brackets")
        << "<math><mfenced open=\"⟨\" close=\"⟩\" separators=\";\"><mi>a</mi><mi>b</mi></mfenced></math>"
        << "\\left\\langle a;b\\right\\rangle ";
    QTest::newRow("mfenced double bars") << "<math><mfenced open=\"‖\" close=\"‖\"><mi>v</mi></mfenced></math>"
                                         << "\\left\\| v\\right\\| ";
    // "ab" is no known delimiter and is replaced by the dot, while the close attribute is missing
    // and keeps its default bracket.
    QTest::newRow("mfenced unknown delimiter is left out") << "<math><mfenced open=\"ab\"><mi>v</mi></mfenced></math>"
                                                           << "\\left.v\\right)";
    QTest::newRow("mfenced separator with a brace is escaped")
        << "<math><mfenced separators=\"{\"><mi>a</mi><mi>b</mi></mfenced></math>"
        << "\\left(a\\{b\\right)";
    QTest::newRow("card") << "<math><apply><card/><ci>A</ci></apply></math>"
                          << "\\left|A\\right|";
    // A single symbol follows the derivative without brackets; the compound operand in the next
    // row gets them.
    QTest::newRow("diff with its bound variable")
        << "<math><apply><diff/><bvar><ci>x</ci></bvar><ci>f</ci></apply></math>"
        << "\\frac{d}{dx}f";
    // The degree inside bvar is the order, and it appears twice: on the d above and on the
    // variable below.
    QTest::newRow("diff of an expression, second order")
        << "<math><apply><diff/><bvar><ci>x</ci><degree><cn>2</cn></degree></bvar><apply><power/><ci>x</ci><cn>3</cn></"
           "apply></apply></math>"
        << "\\frac{d^{2}}{dx^{2}}\\left(x^{3}\\right)";
    // With no bvar there is nothing to put in the denominator, so a prime marks the derivative.
    QTest::newRow("diff without a variable: prime") << "<math><apply><diff/><ci>f</ci></apply></math>"
                                                    << "f'";
    // × is replaced outside \text{} but left alone inside it, so the same character comes out in
    // two ways.
    QTest::newRow("times inside text stays a character") << "<math><mtext>2 × 3</mtext><mo>×</mo></math>"
                                                         << "\\text{2 × 3}\\times ";
    // The HTML parser accepts "a{b" as a tag name. As an operator it is printed by name, so its
    // brace must be escaped like any other text.
    QTest::newRow("unknown tag name with a brace as operator") << "<math><apply><a{b/><ci>x</ci></apply></math>"
                                                               << "a\\{b\\left(x\\right)";
}

void TestMathmlToTex::converts()
{
    QFETCH(QString, mathml);
    QFETCH(QString, tex);
    QCOMPARE(texOf(mathml), tex);
}

// Every entry of the conversion tables, followed by a letter, keeps its own commands: the letter
// never joins a command's name.
void TestMathmlToTex::tableEntriesStayApartFromALetter_data()
{
    QTest::addColumn<QString>("mathml");
    QTest::addColumn<QString>("tex");
    // Rows are built from the converter's own tables, so a new entry is tested without a change
    // here. Each entry's text is converted with its explicit length, because nothing here shows
    // that it ends in a zero byte.
    for (const MathmlToTex::TableEntry &entry : MathmlToTex::conversionTables()) {
        const QString key = QString::fromUtf8(entry.key.data(), qsizetype(entry.key.size()));
        const QString tex = QString::fromUtf8(entry.tex.data(), qsizetype(entry.tex.size()));
        // The table name goes into the row name, because the same key may stand in more than one
        // table.
        const QString name =
            QString::fromUtf8(entry.table.data(), qsizetype(entry.table.size())) + QLatin1Char(' ') + key;
        // Operator keys are element names, so the entry is written as an empty element; the other
        // keys are token text.
        if (entry.table == "operator") {
            QTest::newRow(qPrintable(name)) << "<math><" + key + "/><ci>x</ci></math>" << tex;
        } else {
            // Keys may hold characters such as & or <, which the HTML parser would otherwise read
            // as markup.
            QTest::newRow(qPrintable(name)) << "<math><mi>" + key.toHtmlEscaped() + "</mi><mi>x</mi></math>" << tex;
            // Here the letter is bare text in the row instead of an element of its own, so the
            // join between an element and a text node is tested too.
            QTest::newRow(qPrintable(name + " in a row"))
                << "<math><mrow><mo>" + key.toHtmlEscaped() + "</mo>x</mrow></math>" << tex;
        }
    }
}

void TestMathmlToTex::tableEntriesStayApartFromALetter()
{
    QFETCH(QString, mathml);
    QFETCH(QString, tex);
    const std::string converted = texOf(mathml).toStdString();
    // The converter's output has its symbols replaced, so the table value must go through the same
    // replacement before the two are compared.
    const std::string expected = MathmlToTex::normalizeTex(tex.toStdString());
    // Comparing control words ignores differences in spacing. A letter that joined would show at
    // once: "sinx" in place of "sin".
    QCOMPARE(texControlWords(converted), texControlWords(expected));
    // The word lists alone would not notice a lost letter, so the x must also still end the
    // output.
    QVERIFY2(QString::fromStdString(converted).endsWith(QLatin1Char('x')), converted.c_str());
}

void TestMathmlToTex::shippedFormulasAreBalanced()
{
    // If the variable is not set, the path becomes "/content-src". Where that folder does not
    // exist no file is found, and the count at the end makes the test fail.
    const QString root = qEnvironmentVariable("BP_SOURCE_DIR") + "/content-src";
    QDirIterator files(root, { "*.json" }, QDir::Files, QDirIterator::Subdirectories);
    int formulas = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        std::vector<std::string> texts;
        // The parser throws on malformed JSON, so a broken content file also ends the test.
        collectStrings(nlohmann::json::parse(file.readAll().toStdString()), texts);
        for (const std::string &text : texts) {
            // A cheap search first: strings without a math tag are not parsed as HTML.
            if (text.find("<math") == std::string::npos)
                continue;
            // One string may hold several formulas. The document stays in scope for the whole loop
            // over them, since the collected pointers lead into its tree.
            const HtmlDocument document = HtmlDocument::parse(text);
            std::vector<HtmlNode *> maths;
            document.root()->findAll("math", maths);
            for (const HtmlNode *math : maths) {
                const std::string tex = MathmlToTex::mathElementToTex(math);
                ++formulas;
                // The message carries the file name and the TeX, as a loop over files has no row
                // name to tell which formula failed.
                QVERIFY2(MathmlToTex::isBalanced(tex), (file.fileName().toStdString() + ": " + tex).c_str());
                QVERIFY2(!hasUnescapedPercent(tex), (file.fileName().toStdString() + ": " + tex).c_str());
                QVERIFY2(!tex.empty(), file.fileName().toUtf8().constData());
            }
        }
    }
    // With no files or no formulas the loop would check nothing and pass. At least 101 formulas
    // are required to rule that out.
    QVERIFY2(formulas > 100, "the shipped content holds formulas");
}

// converts_data() creates both columns, so each row added here must fill tex too. It stays empty
// because fixtureFormulasAreBalanced() does not fetch it. converts() does not see these extra
// rows, as its own table comes from converts_data() alone.
void TestMathmlToTex::fixtureFormulasAreBalanced_data()
{
    // Every golden input, and a few that stress the rules.
    converts_data();
    QTest::newRow("stress: brace delimiters and separator")
        << "<math><mfenced open=\"{\" close=\"\" separators=\"}\"><mi>a</mi><mi>b</mi></mfenced></math>"
        << "";
    // Three routes for a brace: single tokens used as base and script, text inside mtext, and
    // something like an entity whose name is not made of letters.
    QTest::newRow("stress: braces in tokens and text")
        << "<math><msup><mi>}</mi><mi>{</mi></msup><mtext>{}}\\</mtext><mi>&amp;};</mi></math>"
        << "";
    QTest::newRow("stress: scripts of braces")
        << "<math><mmultiscripts><mi>}</mi><mi>{{</mi><mprescripts/><mi>%</mi></mmultiscripts></math>"
        << "";
    // The brace passes through both the variable and the order, and each of those is written twice
    // in a derivative.
    QTest::newRow("stress: diff of braces")
        << "<math><apply><diff/><bvar><mi>}</mi><degree><mi>{</mi></degree></bvar><ci>%</ci></apply></math>"
        << "";
    // The second apply has an operator but no operands, so a name by itself must be escaped as
    // well.
    QTest::newRow("stress: operators named by braces")
        << "<math><apply><ci>}</ci><ci>%</ci></apply><apply><csymbol>{</csymbol></apply></math>"
        << "";
}

// Checks properties rather than exact output: the braces must pair up and no bare percent sign may
// remain.
void TestMathmlToTex::fixtureFormulasAreBalanced()
{
    QFETCH(QString, mathml);
    const std::string tex = texOf(mathml).toStdString();
    QVERIFY2(MathmlToTex::isBalanced(tex), tex.c_str());
    QVERIFY2(!hasUnescapedPercent(tex), tex.c_str());
}

void TestMathmlToTex::escapesText()
{
    // All eight special characters at once. The braces in \textbackslash{} come out unescaped, so
    // text put in by one replacement must not be run through the others again.
    QCOMPARE(QString::fromStdString(MathmlToTex::escapeTexText("a\\b{c}$&#_%")),
             QStringLiteral("a\\textbackslash{}b\\{c\\}\\$\\&\\#\\_\\%"));
}

void TestMathmlToTex::normalisesOutsideText_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    // The minus sign becomes a plain hyphen without a space. The others become commands, each
    // followed by a space so that a letter behind it cannot join the name.
    QTest::newRow("every symbol")
        << "−×÷·±≤≥≠≈∞πθαβγδ"
        << "-\\times \\div \\cdot \\pm \\le \\ge \\ne \\approx \\infty \\pi \\theta \\alpha \\beta \\gamma \\delta ";
    // The space already in the input is kept beside the one added by the command, hence two before
    // the c. TeX in math mode ignores both.
    QTest::newRow("inside text left alone") << "\\text{a × b − c} × c"
                                            << "\\text{a × b − c} \\times  c";
    // Braces are counted, so the inner closing brace does not end the text; the × after the second
    // one is replaced.
    QTest::newRow("nested braces inside text") << "\\text{{×}}×"
                                               << "\\text{{×}}\\times ";
    // An escaped brace does not count towards the depth, so the × after it is still inside the
    // text.
    QTest::newRow("escaped brace inside text") << "\\text{\\}×}×"
                                               << "\\text{\\}×}\\times ";
    // The command has to be exactly \text; a longer name that starts the same way gets no
    // exemption.
    QTest::newRow("textbf is not text") << "\\textbf{×}"
                                        << "\\textbf{\\times }";
    // Without a closing brace the text runs to the end of the input, and the rest stays unchanged.
    QTest::newRow("unclosed text") << "\\text{×"
                                   << "\\text{×";
    // The input starts with two backslashes, a line break in TeX, followed by the plain letters
    // "text". The braces are therefore ordinary and the × is replaced.
    QTest::newRow("line break before text-like letters") << "\\\\text{×}"
                                                         << "\\\\text{\\times }";
}

void TestMathmlToTex::normalisesOutsideText()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QCOMPARE(QString::fromStdString(MathmlToTex::normalizeTex(input.toStdString())), output);
}

BP_TEST_GUILESS_MAIN(TestMathmlToTex)
#include "test_mathml_to_tex.moc"
