#include "search_text.h"

#include "model/content/question.h"
#include "model/content/topic.h"

#include <QRegularExpression>

#include <algorithm>

namespace searchtext {

QString removeTags(const QString &html)
{
    const qsizetype open = html.indexOf(QLatin1Char('<'));
    if (open < 0)
        return html;
    QString out;
    out.reserve(html.size());
    out.append(QStringView(html).left(open));
    qsizetype i = open;
    const qsizetype size = html.size();
    while (i < size) {
        const QChar c = html.at(i);
        if (c == QLatin1Char('<')) {
            const qsizetype close = html.indexOf(QLatin1Char('>'), i + 1);
            if (close < 0) {
                out.append(QStringView(html).mid(i));
                break;
            }
            i = close + 1;
            continue;
        }
        const qsizetype next = html.indexOf(QLatin1Char('<'), i);
        const qsizetype end = next < 0 ? size : next;
        out.append(QStringView(html).mid(i, end - i));
        i = end;
    }
    return out;
}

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
    return removeTags(topic.title) + QLatin1Char(' ') + removeTags(topic.description.value_or(QString())) + QLatin1Char(' ')
        + removeTags(topic.content.value_or(QString()));
}

QString fold(const QString &text)
{
    QString out = text;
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

bool isSearchable(const QString &typed)
{
    return searchedQuery(typed).size() >= minimumQuery;
}

qsizetype find(const QString &text, const QString &query)
{
    if (query.isEmpty())
        return -1;
    return fold(text).indexOf(fold(query));
}

QString snippet(const QString &text, qsizetype position)
{
    const qsizetype length = text.size();
    position = std::clamp<qsizetype>(position, 0, length);
    const qsizetype start = position >= 70 ? position - 70 : 0;
    const qsizetype end = std::min(position + 170, length);
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    QString piece = text.mid(start, end - start);
    piece.replace(whitespace, QStringLiteral(" "));
    piece = piece.trimmed();
    if (start > 0)
        piece.prepend(QStringLiteral("... "));
    if (end < length)
        piece.append(QStringLiteral(" ..."));
    return piece;
}

QString highlight(const QString &snippet, const QString &typedQuery, const QString &color, const QString &background)
{
    const QString query = searchedQuery(typedQuery);
    const qsizetype at = find(snippet, query);
    if (at < 0)
        return snippet.toHtmlEscaped();
    const qsizetype length = std::min(query.size(), snippet.size() - at);
    return snippet.left(at).toHtmlEscaped() + QStringLiteral("<span style=\"font-weight:800; color:") + color
        + QStringLiteral("; background-color:") + background + QStringLiteral("\">") + snippet.mid(at, length).toHtmlEscaped()
        + QStringLiteral("</span>") + snippet.mid(at + length).toHtmlEscaped();
}

}
