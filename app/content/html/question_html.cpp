/*
 * Runs HTML through cleaning and then serialisation, and copies each resulting block from standard
 * library types into Qt ones, keeping document order.
 */
#include "question_html.h"

#include "html_cleaning.h"
#include "rich_text_serialiser.h"

namespace {
QStringList toStringList(const std::vector<std::string> &values)
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(values.size()));
    for (const std::string &value : values)
        out.append(QString::fromStdString(value));
    return out;
}
} // namespace

QList<QuestionHtmlBlock> QuestionHtml::render(const QString &html)
{
    // The view passed below points into this array, so it must stay alive during the call.
    const QByteArray utf8 = html.toUtf8();
    const HtmlDocument document = HtmlCleaning::purifyData(std::string_view(utf8.constData(), utf8.size()));
    QList<QuestionHtmlBlock> out;
    // A document without a body gives no blocks, so the result is an empty list.
    for (const RichTextBlock &block : RichTextSerialiser::serialise(document)) {
        QuestionHtmlBlock item;
        item.isTable = block.kind == RichTextBlock::Kind::Table;
        item.html = QString::fromStdString(block.html);
        item.ids = toStringList(block.ids);
        item.links = toStringList(block.links);
        // Filled only for table blocks; text blocks get an empty list.
        item.cellHeights = QList<RichTextBlock::CellHeight>(block.cellHeights.begin(), block.cellHeights.end());
        out.append(item);
    }
    return out;
}
