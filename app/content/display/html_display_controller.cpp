#include "html_display_controller.h"

#include "content/content_log.h"
#include "content/html/question_html.h"
#include "content/html/rich_text_serialiser.h"
#include "content/images/content_pictures.h"
#include "content/images/image_display.h"
#include "content/tex/tex_renderer.h"
#include "core/links/url_launcher.h"
#include "support/async.h"

#include <QGuiApplication>
#include <QHash>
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

// The names under which content pictures are handed to the text views.
const QString pictureScheme = QStringLiteral("content-image:");

// A content picture of a fragment's text: where its bytes are, the size its tag gives (0 for
// none), and what the content called it (for the log).
struct PictureRequest
{
    ContentPictures::Source source;
    double width = 0;
    double height = 0;
    QString shownAs;
};

// What the text shows for a content picture: the name of the picture decoded for it and the size
// it is drawn at; no name when it cannot be read.
struct PlacedPicture
{
    QString name;
    QSize drawn;
};

struct DecodedPictures
{
    QList<PlacedPicture> placed;
    QHash<QString, QImage> images;
};

// Where the content picture of an img element is: the bytes the rule takes from its source, else
// its file, read only inside the content folders; nothing for a picture outside them.
std::optional<PictureRequest> pictureRequest(const ImgTag &img, ImageSourceRule *rule)
{
    const QString source = img.attributes.value(QStringLiteral("src"));
    const QString alt = img.attributes.value(QStringLiteral("alt"));
    PictureRequest request;
    bool ok = false;
    request.width = img.attributes.value(QStringLiteral("width")).toDouble(&ok);
    request.width = ok ? request.width : 0;
    request.height = img.attributes.value(QStringLiteral("height")).toDouble(&ok);
    request.height = ok ? request.height : 0;
    if (QByteArray bytes = rule ? rule->inlinePicture(source, alt) : QByteArray(); !bytes.isEmpty()) {
        request.source.bytes = std::move(bytes);
        request.shownAs = alt.isEmpty() ? QStringLiteral("an inline picture") : alt;
        return request;
    }
    const QString path = rule ? rule->resolve(source, alt) : source;
    request.source.file = ContentImages::fileFor(path);
    if (request.source.file.isEmpty())
        return std::nullopt;
    request.shownAs = path;
    return request;
}

// Each picture decoded at the size its text draws it on a screen of that pixel ratio (worker
// thread): a picture shown several times at one size is decoded once, under one name.
DecodedPictures decodePictures(const QList<PictureRequest> &requests, qreal ratio)
{
    DecodedPictures decoded;
    QSet<QString> unreadable;
    for (const PictureRequest &request : requests) {
        PlacedPicture placed;
        if (request.source.file.isEmpty() && request.source.bytes.isEmpty()) {
            decoded.placed.append(placed); // outside the content folders (logged there)
            continue;
        }
        const QSize natural = ContentPictures::declaredSize(request.source);
        if (!natural.isEmpty()) {
            const QSize drawn = ContentPictures::drawnSize(natural, request.width, request.height);
            const QSize pixels = ContentPictures::decodedSize(natural, drawn, ratio);
            const QString name = pictureScheme + ContentPictures::key(request.source, pixels);
            if (!decoded.images.contains(name) && !unreadable.contains(name)) {
                const QImage image = ContentPictures::decode(request.source, pixels);
                if (image.isNull())
                    unreadable.insert(name);
                else
                    decoded.images.insert(name, image);
            }
            if (decoded.images.contains(name))
                placed = { name, drawn };
        }
        if (placed.name.isEmpty())
            qCWarning(lcContent) << "Content image cannot be read:" << request.shownAs;
        decoded.placed.append(placed);
    }
    return decoded;
}

// The img element of a decoded content picture at the size it is drawn; nothing for one that
// cannot be read (it takes no room).
QString contentImageTag(const PlacedPicture &picture)
{
    if (picture.name.isEmpty())
        return QString();
    return QStringLiteral("<img src=\"") + picture.name.toHtmlEscaped() + QStringLiteral("\" width=\"")
        + QString::number(picture.drawn.width()) + QStringLiteral("\" height=\"")
        + QString::number(picture.drawn.height()) + QStringLiteral("\" />");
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

QByteArray ImageSourceRule::inlinePicture(const QString &source, const QString &alt) const
{
    return _inlineFunction ? _inlineFunction(source, alt) : QByteArray();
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

    // The content pictures, found through the rule here and decoded at the size the text draws
    // them on a worker thread.
    QList<PictureRequest> requests;
    QList<QList<ImgTag>> tagsOf;
    for (const QuestionHtmlBlock &item : pieces) {
        tagsOf.append(imgTags(item.html));
        for (const ImgTag &img : tagsOf.last()) {
            if (formulaOf(img))
                continue;
            requests.append(pictureRequest(img, rule).value_or(PictureRequest()));
        }
    }
    DecodedPictures pictures;
    if (!requests.isEmpty()) {
        const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1;
        auto job = [requests, ratio] { return decodePictures(requests, ratio); };
        pictures = co_await guarded(this, QtConcurrent::run(std::move(job)));
        if (generation != _generation)
            co_return;
    }

    QList<HtmlBlockModel::Block> blocks;
    qsizetype picture = 0;
    for (qsizetype b = 0; b < pieces.size(); ++b) {
        const QuestionHtmlBlock &item = pieces[b];
        HtmlBlockModel::Block block { item.isTable, item.html, item.ids, item.links, item.cellHeights };
        const QList<ImgTag> &tags = tagsOf[b];
        QStringList replacements;
        for (const ImgTag &img : tags) {
            if (const std::optional<MathPlaceholder> math = formulaOf(img))
                replacements.append(formulaTag(*math, formulas.value(QString::fromStdString(math->tex)), color));
            else
                replacements.append(contentImageTag(pictures.placed.value(picture++)));
        }
        for (qsizetype i = tags.size() - 1; i >= 0; --i)
            block.html.replace(tags[i].start, tags[i].length, replacements[i]);
        blocks.append(block);
    }
    _pictures = std::move(pictures.images);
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
    // The names of the content pictures this text view was given, kept on its document: a view
    // re-used for another fragment (the next question) lets go of those it no longer shows.
    static const char *const givenPictures = "contentPicturesGiven";
    QStringList given;
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            if (const auto found = _pictures.constFind(name); found != _pictures.cend()) {
                text->addResource(QTextDocument::ImageResource, QUrl(name), *found);
                given.append(name);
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
    for (const QString &name : text->property(givenPictures).toStringList()) {
        if (!given.contains(name))
            text->addResource(QTextDocument::ImageResource, QUrl(name), QVariant());
    }
    text->setProperty(givenPictures, given);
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
