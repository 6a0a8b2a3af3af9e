#include "html_display_controller.h"

#include "content/content_log.h"
#include "content/html/question_html.h"
#include "content/html/rich_text_serialiser.h"
#include "content/images/image_display.h"
#include "content/tex/tex_renderer.h"
#include "core/links/url_launcher.h"
#include "core/util/image_formats.h"
#include "support/async.h"

#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QQuickTextDocument>
#include <QRegularExpression>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <QScopedValueRollback>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

namespace {

struct ImgTag
{
    qsizetype start = 0;
    qsizetype length = 0;
    QHash<QString, QString> attributes;
};

QString unescapeAttribute(QString value)
{
    value.replace(QLatin1String("&quot;"), QLatin1String("\""));
    value.replace(QLatin1String("&lt;"), QLatin1String("<"));
    value.replace(QLatin1String("&gt;"), QLatin1String(">"));
    value.replace(QLatin1String("&nbsp;"), QString(QChar(0xA0)));
    value.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return value;
}

QList<ImgTag> imgTags(const QString &html)
{
    static const QRegularExpression tag(QStringLiteral("<img\\b([^>]*)>"));
    static const QRegularExpression attribute(QStringLiteral("([A-Za-z_:][-A-Za-z0-9_:.]*)=\"([^\"]*)\""));
    QList<ImgTag> tags;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        ImgTag img;
        img.start = match.capturedStart();
        img.length = match.capturedLength();
        const QString attributes = match.captured(1);
        for (auto a = attribute.globalMatch(attributes); a.hasNext();) {
            const QRegularExpressionMatch pair = a.next();
            img.attributes.insert(pair.captured(1).toLower(), unescapeAttribute(pair.captured(2)));
        }
        tags.append(img);
    }
    return tags;
}

std::optional<MathPlaceholder> formulaOf(const ImgTag &img)
{
    const QByteArray source = img.attributes.value(QStringLiteral("src")).toUtf8();
    return MathPlaceholder::fromSource(std::string_view(source.constData(), source.size()));
}

QString attributeNumber(double value)
{
    return QString::number(value, 'g', 10);
}

// A typeset formula as an image on the text baseline, or its message as text.
QString formulaTag(const MathPlaceholder &math, const TexSvg &svg, const QColor &textColor)
{
    if (!svg.ok())
        return QStringLiteral("<span>") + svg.error.toHtmlEscaped() + QStringLiteral("</span>");
    MathPlaceholder placed = math;
    if (placed.color.empty())
        placed.color = textColor.name(QColor::HexArgb).toStdString();
    const TexRenderer::Layout layout = TexRenderer::imageLayout(svg, math.fontSize);
    return QStringLiteral("<img src=\"") + QString::fromStdString(placed.source()).toHtmlEscaped()
        + QStringLiteral("\" width=\"") + attributeNumber(layout.width) + QStringLiteral("\" height=\"")
        + attributeNumber(layout.height) + QStringLiteral("\" align=\"middle\" />");
}

// The names under which inline images are handed to the text views.
const QString inlineScheme = QStringLiteral("inline-image");

// A content image read from its file, or decoded from its source by the rule, at its own size (the
// width and height the content gives win; one of them keeps the proportions), or nothing when it
// cannot be read. A decoded image is added to inlineImages under the name the tag gives it.
QString contentImageTag(const ImgTag &img, ImageSourceRule *rule, QHash<QString, QImage> &inlineImages)
{
    const QString source = img.attributes.value(QStringLiteral("src"));
    const QString alt = img.attributes.value(QStringLiteral("alt"));
    QString url;
    QSize size;
    if (const QImage decoded = rule ? rule->inlineImage(source, alt) : QImage(); !decoded.isNull()) {
        url = inlineScheme + QStringLiteral(":%1").arg(inlineImages.size());
        inlineImages.insert(url, decoded);
        size = decoded.size();
    } else {
        const QString path = rule ? rule->resolve(source, alt) : source;
        const QString file = ContentImages::fileFor(path);
        if (file.isEmpty())
            return QString();
        QImageReader reader(file);
        const bool admitted = ImageFormats::admit(reader);
        size = reader.size();
        if (!admitted || !size.isValid() || size.isEmpty() || !reader.canRead()) {
            qCWarning(lcContent) << "Content image cannot be read:" << path;
            return QString();
        }
        url = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    }
    bool hasWidth = false;
    bool hasHeight = false;
    double width = img.attributes.value(QStringLiteral("width")).toDouble(&hasWidth);
    double height = img.attributes.value(QStringLiteral("height")).toDouble(&hasHeight);
    hasWidth = hasWidth && width > 0;
    hasHeight = hasHeight && height > 0;
    if (!hasWidth && !hasHeight) {
        width = size.width();
        height = size.height();
    } else if (!hasHeight) {
        height = width * size.height() / size.width();
    } else if (!hasWidth) {
        width = height * size.width() / size.height();
    }
    if (width > HtmlDisplayController::maxImageWidth) {
        height = height * HtmlDisplayController::maxImageWidth / width;
        width = HtmlDisplayController::maxImageWidth;
    }
    return QStringLiteral("<img src=\"") + url.toHtmlEscaped() + QStringLiteral("\" width=\"")
        + attributeNumber(std::round(width)) + QStringLiteral("\" height=\"") + attributeNumber(std::round(height))
        + QStringLiteral("\" />");
}

// Fragments made ready for showing, UI thread only: the newest preparedLimit kept.
struct PreparedFragments
{
    QHash<QString, QList<QuestionHtmlBlock>> blocks;
    QList<QString> order;
    QSet<QString> pending;

    void keep(const QString &html, QList<QuestionHtmlBlock> made)
    {
        if (blocks.contains(html))
            return;
        blocks.insert(html, std::move(made));
        order.append(html);
        while (order.size() > HtmlDisplayController::preparedLimit)
            blocks.remove(order.takeFirst());
    }
};

PreparedFragments &prepared()
{
    static PreparedFragments fragments;
    return fragments;
}

// The blocks of a fragment: kept ones, else made now and kept.
QList<QuestionHtmlBlock> blocksOf(const QString &html)
{
    PreparedFragments &kept = prepared();
    if (const auto it = kept.blocks.constFind(html); it != kept.blocks.cend())
        return *it;
    QList<QuestionHtmlBlock> made = QuestionHtml::render(html);
    kept.keep(html, made);
    return made;
}

QCoro::Task<void> prepareFragments(QStringList htmls)
{
    PreparedFragments &kept = prepared();
    QStringList todo;
    for (const QString &html : htmls) {
        if (html.isEmpty() || kept.blocks.contains(html) || kept.pending.contains(html) || todo.contains(html))
            continue;
        todo.append(html);
        kept.pending.insert(html);
    }
    if (todo.isEmpty())
        co_return;
    auto job = [todo] {
        QList<QList<QuestionHtmlBlock>> made;
        for (const QString &html : todo)
            made.append(QuestionHtml::render(html));
        return made;
    };
    const QList<QList<QuestionHtmlBlock>> made = co_await QtConcurrent::run(std::move(job));
    TexRenderer &renderer = TexRenderer::instance();
    for (qsizetype i = 0; i < todo.size(); ++i) {
        kept.pending.remove(todo[i]);
        for (const QuestionHtmlBlock &block : made[i]) {
            for (const ImgTag &img : imgTags(block.html)) {
                if (const std::optional<MathPlaceholder> math = formulaOf(img)) {
                    const QString tex = QString::fromStdString(math->tex);
                    if (!renderer.cached(tex))
                        renderer.request(tex); // typeset on the renderer's thread and kept there
                }
            }
        }
        kept.keep(todo[i], made[i]);
    }
}

QCoro::Task<void> typesetFragmentsAhead(QStringList htmls)
{
    htmls.removeAll(QString());
    htmls.removeDuplicates();
    if (htmls.isEmpty())
        co_return;
    auto job = [htmls] { return HtmlDisplayController::formulasIn(htmls); };
    const QStringList texs = co_await QtConcurrent::run(std::move(job));
    TexRenderer::instance().requestAhead(texs);
}

} // namespace

QStringList HtmlDisplayController::formulasIn(const QStringList &htmls)
{
    QStringList texs;
    QSet<QString> seen;
    for (const QString &html : htmls) {
        for (const QuestionHtmlBlock &block : QuestionHtml::render(html)) {
            for (const ImgTag &img : imgTags(block.html)) {
                if (const std::optional<MathPlaceholder> math = formulaOf(img)) {
                    const QString tex = QString::fromStdString(math->tex);
                    if (!seen.contains(tex)) {
                        seen.insert(tex);
                        texs << tex;
                    }
                }
            }
        }
    }
    return texs;
}

void HtmlDisplayController::typesetAhead(const QStringList &htmls)
{
    spawn(typesetFragmentsAhead(htmls));
}

void HtmlDisplayController::prepare(const QStringList &htmls)
{
    spawn(prepareFragments(htmls));
}

bool HtmlDisplayController::isPrepared(const QString &html)
{
    return prepared().blocks.contains(html);
}

ImageSourceRule::ImageSourceRule(Function function, QObject *parent)
    : QObject(parent)
    , _function(std::move(function))
{
}

ImageSourceRule::ImageSourceRule(Function function, InlineFunction inlineFunction, QObject *parent)
    : QObject(parent)
    , _function(std::move(function))
    , _inlineFunction(std::move(inlineFunction))
{
}

QString ImageSourceRule::resolve(const QString &source, const QString &alt) const
{
    return _function ? _function(source, alt) : source;
}

QImage ImageSourceRule::inlineImage(const QString &source, const QString &alt) const
{
    return _inlineFunction ? _inlineFunction(source, alt) : QImage();
}

int HtmlBlockModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_blocks.size());
}

QVariant HtmlBlockModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= _blocks.size())
        return {};
    const Block &block = _blocks[index.row()];
    switch (role) {
    case IsTableRole:
        return block.isTable;
    case HtmlRole:
        return block.html;
    case IdsRole:
        return block.ids;
    case LinksRole:
        return block.links;
    default:
        return {};
    }
}

QHash<int, QByteArray> HtmlBlockModel::roleNames() const
{
    return { { IsTableRole, "isTable" }, { HtmlRole, "html" }, { IdsRole, "ids" }, { LinksRole, "links" } };
}

void HtmlBlockModel::setBlocks(QList<Block> blocks)
{
    // Blocks of the same kind keep their views and only change what they show (a page turn
    // re-uses the views of the previous question); a different layout of blocks starts afresh.
    bool sameKinds = blocks.size() == _blocks.size();
    for (qsizetype i = 0; sameKinds && i < blocks.size(); ++i)
        sameKinds = blocks[i].isTable == _blocks[i].isTable;
    if (!sameKinds) {
        beginResetModel();
        _blocks = std::move(blocks);
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        Block &block = _blocks[i];
        if (block.html == blocks[i].html && block.ids == blocks[i].ids && block.links == blocks[i].links
            && block.cellHeights == blocks[i].cellHeights)
            continue;
        block = std::move(blocks[i]);
        emit dataChanged(index(int(i)), index(int(i)));
    }
}

HtmlDisplayController::HtmlDisplayController(QObject *parent)
    : QObject(parent)
    , _blocks(new HtmlBlockModel(this))
{
}

HtmlDisplayController::~HtmlDisplayController() = default;

void HtmlDisplayController::setHtml(const QString &html)
{
    if (html == _html)
        return;
    _html = html;
    emit htmlChanged();
    rebuild();
}

void HtmlDisplayController::setTextColor(const QColor &color)
{
    if (color == _textColor)
        return;
    _textColor = color;
    emit textColorChanged();
    rebuild();
}

void HtmlDisplayController::setImageRule(ImageSourceRule *rule)
{
    if (rule == _imageRule)
        return;
    if (_imageRule)
        disconnect(_imageRule, &ImageSourceRule::changed, this, &HtmlDisplayController::rebuild);
    _imageRule = rule;
    if (_imageRule)
        connect(_imageRule, &ImageSourceRule::changed, this, &HtmlDisplayController::rebuild);
    emit imageRuleChanged();
    rebuild();
}

void HtmlDisplayController::componentComplete()
{
    _complete = true;
    rebuild();
}

void HtmlDisplayController::setReady(bool ready)
{
    if (ready == _ready)
        return;
    _ready = ready;
    emit readyChanged();
}

void HtmlDisplayController::rebuild()
{
    if (!_complete)
        return;
    spawn(build(_html, _textColor, _imageRule, ++_generation));
}

QCoro::Task<void> HtmlDisplayController::build(QString html, QColor color, QPointer<ImageSourceRule> rule,
                                               quint64 generation)
{
    const QList<QuestionHtmlBlock> pieces = blocksOf(html);

    // Every formula of the fragment is asked for at once; only those not typeset yet are waited for.
    TexRenderer &renderer = TexRenderer::instance();
    QHash<QString, TexSvg> formulas;
    QList<QPair<QString, QFuture<TexSvg>>> waiting;
    for (const QuestionHtmlBlock &block : pieces) {
        for (const ImgTag &img : imgTags(block.html)) {
            const std::optional<MathPlaceholder> math = formulaOf(img);
            if (!math)
                continue;
            const QString tex = QString::fromStdString(math->tex);
            if (formulas.contains(tex))
                continue;
            if (std::optional<TexSvg> hit = renderer.cached(tex)) {
                formulas.insert(tex, *hit);
            } else {
                formulas.insert(tex, TexSvg());
                waiting.append({ tex, renderer.request(tex) });
            }
        }
    }
    if (!waiting.isEmpty() && generation == _generation)
        setReady(false);
    for (auto &[tex, future] : waiting) {
        const TexSvg svg = co_await guarded(this, future);
        formulas.insert(tex, svg);
    }
    if (generation != _generation)
        co_return; // a newer text or colour took over

    QList<HtmlBlockModel::Block> blocks;
    QHash<QString, QImage> inlineImages;
    for (const QuestionHtmlBlock &item : pieces) {
        HtmlBlockModel::Block block { item.isTable, item.html, item.ids, item.links, item.cellHeights };
        const QList<ImgTag> tags = imgTags(block.html);
        for (qsizetype i = tags.size() - 1; i >= 0; --i) {
            const ImgTag &img = tags[i];
            QString replacement;
            if (const std::optional<MathPlaceholder> math = formulaOf(img))
                replacement = formulaTag(*math, formulas.value(QString::fromStdString(math->tex)), color);
            else
                replacement = contentImageTag(img, rule, inlineImages);
            block.html.replace(img.start, img.length, replacement);
        }
        blocks.append(block);
    }
    _inlineImages = std::move(inlineImages);
    _blocks->setBlocks(std::move(blocks));
    setReady(true);
    emit rendered();
}

QString HtmlDisplayController::openLink(const QString &target) const
{
    const QString trimmed = target.trimmed();
    if (trimmed.isEmpty())
        return QString();
    if (trimmed.startsWith(QLatin1Char('#'))) {
        const QString id = trimmed.mid(1);
        for (const HtmlBlockModel::Block &block : _blocks->blocks()) {
            if (block.ids.contains(id))
                return id;
        }
        return QString();
    }
    UrlLauncherAll::instance().launchUrl(target);
    return QString();
}

void HtmlDisplayController::loadImages(QQuickTextDocument *document) const
{
    if (!document || !document->textDocument())
        return;
    QTextDocument *text = document->textDocument();
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            if (const auto found = _inlineImages.constFind(name); found != _inlineImages.cend()) {
                text->addResource(QTextDocument::ImageResource, QUrl(name), *found);
                continue;
            }
            const QByteArray source = name.toUtf8();
            // A formula is typeset before its block is shown: its picture goes straight into the
            // text, drawn now or taken from the renderer's picture cache, so that the first frame
            // shows it.
            if (const std::optional<MathPlaceholder> math =
                    MathPlaceholder::fromSource(std::string_view(source.constData(), source.size()))) {
                const QString tex = QString::fromStdString(math->tex);
                if (const std::optional<TexSvg> svg = TexRenderer::instance().cached(tex); svg && svg->ok()) {
                    const QImage image = TexRenderer::instance().image(tex, *svg, math->fontSize,
                                                                       QColor(QString::fromStdString(math->color)),
                                                                       qGuiApp ? qGuiApp->devicePixelRatio() : 1);
                    text->addResource(QTextDocument::ImageResource, QUrl(name), image);
                    continue;
                }
            }
            text->resource(QTextDocument::ImageResource, QUrl(name));
        }
    }
}

void HtmlDisplayController::showBlockText(QQuickTextDocument *document, int blockIndex)
{
    // Fitting a table changes its text again: that change is the fit's own and shows nothing new.
    if (_fitting)
        return;
    loadImages(document);
    const QScopedValueRollback<bool> fitting(_fitting, true);
    fitTableHeights(document, blockIndex);
}

namespace {

// The tables of a text in the order they start (a table before the tables nested in it).
void collectTables(QTextFrame *frame, QList<QTextTable *> &tables)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child))
            tables.append(table);
        collectTables(child, tables);
    }
}

// Pads each cell of the table that states a height below to at least that height, and keeps the
// height the table states unless its rows need more.
void fitTable(QTextTable *table, const QList<RichTextBlock::CellHeight> &cellHeights, int tableIndex,
              QAbstractTextDocumentLayout *layout)
{
    QTextTableFormat format = table->format();
    const QTextLength stated = format.height();
    const bool cellsState = std::any_of(cellHeights.cbegin(), cellHeights.cend(),
                                        [tableIndex](const auto &wanted) { return wanted.table == tableIndex; });
    if (!cellsState && stated.type() != QTextLength::FixedLength)
        return;
    // A table of a stated height is laid out first at the height its rows need.
    format.setHeight(QTextLength());
    table->setFormat(format);
    for (const RichTextBlock::CellHeight &wanted : cellHeights) {
        if (wanted.table != tableIndex)
            continue;
        QTextTableCell cell = table->cellAt(wanted.row, wanted.column);
        if (!cell.isValid())
            continue;
        QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
        const qreal top = layout->blockBoundingRect(cell.firstCursorPosition().block()).top();
        const qreal bottom = layout->blockBoundingRect(cell.lastCursorPosition().block()).bottom();
        const qreal needed = bottom - top + cellFormat.topPadding() + cellFormat.bottomPadding();
        if (needed >= wanted.height)
            continue;
        cellFormat.setBottomPadding(cellFormat.bottomPadding() + wanted.height - needed);
        cell.setFormat(cellFormat);
    }
    // A cell's new format does not lay out its row again; the table's format does.
    table->setFormat(format);
    if (stated.type() == QTextLength::FixedLength && layout->frameBoundingRect(table).height() <= stated.rawValue()) {
        format.setHeight(stated);
        table->setFormat(format);
    }
}

} // namespace

void HtmlDisplayController::fitTableHeights(QQuickTextDocument *document, int blockIndex) const
{
    if (!document || !document->textDocument() || blockIndex < 0 || blockIndex >= _blocks->blocks().size())
        return;
    const HtmlBlockModel::Block &block = _blocks->blocks()[blockIndex];
    if (!block.isTable)
        return;
    QTextDocument *text = document->textDocument();
    QList<QTextTable *> tables;
    collectTables(text->rootFrame(), tables);
    // A nested table first: the cell that holds it grows with it.
    for (qsizetype i = tables.size() - 1; i >= 0; --i)
        fitTable(tables[i], block.cellHeights, int(i), text->documentLayout());
}

int HtmlDisplayController::anchorPosition(QQuickTextDocument *document, const QString &name) const
{
    if (!document || !document->textDocument() || name.isEmpty())
        return -1;
    const QTextDocument *text = document->textDocument();
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && fragment.charFormat().anchorNames().contains(name))
                return fragment.position();
        }
    }
    return -1;
}
