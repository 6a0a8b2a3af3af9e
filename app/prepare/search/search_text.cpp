/*
 * Turns the markup of questions and topics into plain text, folds text for comparison without
 * case, and cuts and marks the snippets of hits. The steps are tied together by positions: fold()
 * keeps each code unit in its place, so an index found in folded text also holds in the text it
 * was made from. The search folds questionText() or topicText() once and calls the same function
 * again to cut a snippet, so these must give equal text for equal input.
 */
#include "search_text.h"

#include "model/content/question.h"
#include "model/content/topic.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <utility>

namespace searchtext {

namespace {

// Tags that end a block of text: the text on either side of one is kept apart by a blank.
bool endsTextBlock(QStringView name)
{
    // Inline tags such as "b" are absent, so "H<b>2</b>O" becomes "H2O" without blanks.
    static const QStringList blocks { "p",      "div",    "br",         "li",     "ul",      "ol",         "table",
                                      "thead",  "tbody",  "tfoot",      "tr",     "td",      "th",         "h1",
                                      "h2",     "h3",     "h4",         "h5",     "h6",      "blockquote", "hr",
                                      "pre",    "dl",     "dt",         "dd",     "section", "article",    "header",
                                      "footer", "figure", "figcaption", "caption" };
    for (const QString &block : blocks) {
        if (name.compare(block, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The tag's name ("sup" of "<sup>" and "</SUP>"), and whether it closes.
QStringView tagName(QStringView tag, bool *closing)
{
    // Only a leading slash counts as closing: "br/" gives the name "br" and an opening tag. A tag
    // that starts with another sign, such as "!--", gives an empty name.
    qsizetype i = 0;
    *closing = i < tag.size() && tag.at(i) == QLatin1Char('/');
    if (*closing)
        ++i;
    const qsizetype from = i;
    while (i < tag.size() && tag.at(i).isLetterOrNumber())
        ++i;
    return tag.mid(from, i - from);
}

// The raised (or lowered) form of each character, or nothing when one has none: "2" gives "²",
// "x+y" nothing. Such text is shown as "^(x+y)" or "_(x+y)" instead.
std::optional<QString> shifted(QStringView text, bool raised)
{
    // Each table of forms matches its plain characters index by index, so a character added to one
    // needs its form at the same place in the others. U+207B and U+208B stand twice because the
    // hyphen and the minus sign U+2212 share one form.
    static const QString plain = QStringLiteral("0123456789+-\u2212=()");
    static const QString superscripts = QStringLiteral(
        "\u2070\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079\u207A\u207B\u207B\u207C\u207D\u207E");
    static const QString subscripts = QStringLiteral(
        "\u2080\u2081\u2082\u2083\u2084\u2085\u2086\u2087\u2088\u2089\u208A\u208B\u208B\u208C\u208D\u208E");
    static const QString raisedLetters = QStringLiteral("ni");
    static const QString raisedLetterForms = QStringLiteral("\u207F\u2071");
    static const QString loweredLetters = QStringLiteral("aeoxhklmnpst");
    static const QString loweredLetterForms =
        QStringLiteral("\u2090\u2091\u2092\u2093\u2095\u2096\u2097\u2098\u2099\u209A\u209B\u209C");
    if (text.isEmpty())
        return std::nullopt;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (const qsizetype at = plain.indexOf(c); at >= 0) {
            out += (raised ? superscripts : subscripts).at(at);
            continue;
        }
        const QString &letters = raised ? raisedLetters : loweredLetters;
        if (const qsizetype at = letters.indexOf(c); at >= 0) {
            out += (raised ? raisedLetterForms : loweredLetterForms).at(at);
            continue;
        }
        // One character without a form gives up the whole run, so that shifted and plain
        // characters are not mixed.
        return std::nullopt;
    }
    return out;
}

// Raised, "2n" gives "²ⁿ", "x" gives "^x" and "x+y" gives "^(x+y)"; the brackets show where a
// longer run ends. A run of blanks alone gives nothing.
QString shiftedText(const QString &text, bool raised)
{
    const QString inner = text.simplified();
    if (inner.isEmpty())
        return QString();
    if (const auto shown = shifted(inner, raised))
        return *shown;
    const QString mark = raised ? QStringLiteral("^") : QStringLiteral("_");
    return inner.size() == 1 ? mark + inner : mark + QLatin1Char('(') + inner + QLatin1Char(')');
}

}

QString removeTags(const QString &html)
{
    if (!html.contains(QLatin1Char('<')))
        return html;
    QString out;
    out.reserve(html.size());
    // The text of an open <sup> or <sub>, written out shifted when it closes.
    QString shiftedRun;
    int raisedDepth = 0;
    int loweredDepth = 0;
    bool blankDue = false;
    // All output passes through here. Inside a <sup> or <sub> the text is gathered in shiftedRun,
    // and a blank that is due waits until text reaches `out`.
    auto append = [&](QStringView text) {
        if (text.isEmpty())
            return;
        if (raisedDepth > 0 || loweredDepth > 0) {
            shiftedRun += text;
            return;
        }
        // A blank goes in only between two pieces that have no space at the joint:
        // "<p>a</p><p>b</p>" gives "a b", with none at the start or the end.
        if (blankDue && !out.isEmpty() && !out.back().isSpace() && !text.front().isSpace())
            out += QLatin1Char(' ');
        blankDue = false;
        out += text;
    };
    // Both depths must be 0 by now, or append() would put the shifted text back into the run.
    auto endShiftedRun = [&](bool raised) {
        const QString run = std::exchange(shiftedRun, QString());
        append(shiftedText(run, raised));
    };
    const QStringView source(html);
    qsizetype i = 0;
    const qsizetype size = html.size();
    while (i < size) {
        if (html.at(i) == QLatin1Char('<')) {
            const qsizetype close = html.indexOf(QLatin1Char('>'), i + 1);
            // A "<" that no ">" follows is no tag: it and the rest are kept as text.
            if (close < 0) {
                append(source.mid(i));
                break;
            }
            bool closing = false;
            const QStringView name = tagName(source.mid(i + 1, close - i - 1), &closing);
            i = close + 1;
            // The run ends only when both depths are back at 0, and the tag closed last decides
            // its form: "<sup>a<sub>b</sub></sup>" gathers "ab" and gives "^(ab)". A closing tag
            // without an open one changes nothing.
            if (name.compare(QLatin1String("sup"), Qt::CaseInsensitive) == 0) {
                if (!closing) {
                    ++raisedDepth;
                } else if (raisedDepth > 0 && --raisedDepth == 0 && loweredDepth == 0) {
                    endShiftedRun(true);
                }
            } else if (name.compare(QLatin1String("sub"), Qt::CaseInsensitive) == 0) {
                if (!closing) {
                    ++loweredDepth;
                } else if (loweredDepth > 0 && --loweredDepth == 0 && raisedDepth == 0) {
                    endShiftedRun(false);
                }
            } else if (endsTextBlock(name)) {
                blankDue = true;
            }
            continue;
        }
        const qsizetype next = html.indexOf(QLatin1Char('<'), i);
        const qsizetype end = next < 0 ? size : next;
        append(source.mid(i, end - i));
        i = end;
    }
    // A <sup> or <sub> left open keeps its text as it is.
    if (!shiftedRun.isEmpty()) {
        // The depths are reset first, as append() would otherwise add the run to itself and not to
        // `out`.
        raisedDepth = loweredDepth = 0;
        append(shiftedRun);
    }
    return out;
}

// Each part is cleaned on its own, so a tag left open in one cannot reach into the next, and the
// blanks keep neighbouring words apart. An absent option E or explanation adds just its blank.
QString questionText(const Question &question)
{
    const QChar blank(QLatin1Char(' '));
    QString text = removeTags(question.question);
    for (const QString *part : { &question.option_a, &question.option_b, &question.option_c, &question.option_d }) {
        text += blank;
        text += removeTags(*part);
    }
    text += blank;
    text += removeTags(question.option_e.value_or(QString()));
    text += blank;
    text += removeTags(question.answer_meta.value_or(QString()));
    return text;
}

QString topicText(const Topic &topic)
{
    return removeTags(topic.title) + QLatin1Char(' ') + removeTags(topic.description.value_or(QString()))
        + QLatin1Char(' ') + removeTags(topic.content.value_or(QString()));
}

// Folds unit by unit and keeps the length, which QString::toCaseFolded() does not promise: it may
// turn "ß" into "ss" and shift every later position.
QString fold(const QString &text)
{
    QString out = text;
    // data() detaches the copy from `text`, so the writes below leave the caller's string alone.
    char16_t *data = reinterpret_cast<char16_t *>(out.data());
    const qsizetype size = out.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = data[i];
        if (unit < 0x80) {
            if (unit >= u'A' && unit <= u'Z')
                data[i] = char16_t(unit + 32);
            continue;
        }
        if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(data[i + 1])) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(unit, data[i + 1]));
            // Written back only if the folded character still takes two units; otherwise the pair
            // stays as it is, since one unit would shift what follows.
            if (QChar::requiresSurrogates(folded)) {
                data[i] = QChar::highSurrogate(folded);
                data[i + 1] = QChar::lowSurrogate(folded);
            }
            ++i;
            continue;
        }
        data[i] = QChar::toCaseFolded(unit);
    }
    return out;
}

QString searchedQuery(const QString &typed)
{
    return typed.trimmed();
}

// Trimmed first, so blanks around the query do not count towards the minimum.
bool isSearchable(const QString &typed)
{
    return searchedQuery(typed).size() >= minimumQuery;
}

qsizetype find(const QString &text, const QString &query)
{
    // indexOf() finds an empty string at 0, which would make every text a match.
    if (query.isEmpty())
        return -1;
    return fold(text).indexOf(fold(query));
}

// Takes up to 70 characters before the position and 170 from it on. In a text of 500, position 100
// gives 30 to 270 with dots at both ends; in a text of 100, position 20 gives the whole text
// without dots.
QString snippet(const QString &text, qsizetype position)
{
    const qsizetype length = text.size();
    position = std::clamp<qsizetype>(position, 0, length);
    const qsizetype start = position >= 70 ? position - 70 : 0;
    const qsizetype end = std::min(position + 170, length);
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    QString piece = text.mid(start, end - start);
    // Blanks are joined after the cut, so positions in the snippet differ from those in the text;
    // highlight() therefore searches the snippet afresh.
    piece.replace(whitespace, QStringLiteral(" "));
    piece = piece.trimmed();
    if (start > 0)
        piece.prepend(QStringLiteral("... "));
    if (end < length)
        piece.append(QStringLiteral(" ..."));
    return piece;
}

// Searches the unescaped snippet and then escapes the three pieces one by one, so the offsets hold
// and no entity is cut in two. Only the first match is marked.
QString highlight(const QString &snippet, const QString &typedQuery, const QString &color, const QString &background)
{
    const QString query = searchedQuery(typedQuery);
    const qsizetype at = find(snippet, query);
    // Possible even for a real hit: a query with two blanks in a row no longer matches once the
    // snippet has joined them.
    if (at < 0)
        return snippet.toHtmlEscaped();
    const qsizetype length = std::min(query.size(), snippet.size() - at);
    return snippet.left(at).toHtmlEscaped() + QStringLiteral("<span style=\"font-weight:800; color:") + color
        + QStringLiteral("; background-color:") + background + QStringLiteral("\">")
        + snippet.mid(at, length).toHtmlEscaped() + QStringLiteral("</span>")
        + snippet.mid(at + length).toHtmlEscaped();
}

}
