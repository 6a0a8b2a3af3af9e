#include "html_display_controller.h"

#include "content/content_log.h"
#include "content/html/question_html.h"
#include "content/html/rich_text_serialiser.h"
#include "content/images/content_pictures.h"
#include "content/images/image_display.h"
#include "content/tex/tex_renderer.h"
#include "core/links/url_launcher.h"
#include "support/async.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <QScopedValueRollback>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif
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

// Hands the memory freed since the last time back to the system, at most five times a second:
// the window draws a paragraph's pictures again as each of them comes in, and the copies it lets
// go of would otherwise stay with the process.
void returnFreedMemory()
{
#ifdef __GLIBC__
    static QElapsedTimer since;
    if (since.isValid() && since.elapsed() < 200)
        return;
    malloc_trim(0);
    since.start();
#endif
}

// Where the content picture of an img element is, and how its tag sizes it: the bytes the rule
// takes from its source, else its file, read only inside the content folders; no bytes for a
// picture outside them (logged there).
HtmlDisplayController::Placement pictureRequest(const ImgTag &img, ImageSourceRule *rule, bool inTable)
{
    const QString source = img.attributes.value(QStringLiteral("src"));
    const QString alt = img.attributes.value(QStringLiteral("alt"));
    HtmlDisplayController::Placement request;
    request.inTable = inTable;
    bool ok = false;
    request.tagWidth = img.attributes.value(QStringLiteral("width")).toDouble(&ok);
    request.tagWidth = ok ? request.tagWidth : 0;
    request.tagHeight = img.attributes.value(QStringLiteral("height")).toDouble(&ok);
    request.tagHeight = ok ? request.tagHeight : 0;
    if (QByteArray bytes = rule ? rule->inlinePicture(source, alt) : QByteArray(); !bytes.isEmpty()) {
        request.source.bytes = std::move(bytes);
        request.shownAs = alt.isEmpty() ? QStringLiteral("an inline picture") : alt;
        return request;
    }
    const QString path = rule ? rule->resolve(source, alt) : source;
    request.source.file = ContentImages::fileFor(path);
    request.shownAs = path;
    return request;
}

// Each picture's declared size and what it is (worker thread); a picture whose header cannot be
// read is logged and takes no room. Ends early, its result not wanted, once `stop` holds.
QList<HtmlDisplayController::Placement> readPictureHeaders(QList<HtmlDisplayController::Placement> requests,
                                                           const std::atomic_bool *stop)
{
    for (HtmlDisplayController::Placement &request : requests) {
        if (stop->load())
            break;
        if (request.source.file.isEmpty() && request.source.bytes.isEmpty())
            continue; // outside the content folders (logged there)
        request.natural = ContentPictures::declaredSize(request.source);
        if (request.natural.isEmpty())
            qCWarning(lcContent) << "Content image cannot be read:" << request.shownAs;
        else
            request.identity = ContentPictures::identity(request.source);
    }
    return requests;
}

// The pool of that name, made the first time (a child of the application, which ends it) with
// that many threads.
QThreadPool *threadsOfTheirOwn(QPointer<QThreadPool> &pool, const QString &name, int threads)
{
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setObjectName(name);
        pool->setMaxThreadCount(threads);
    }
    return pool;
}

// The threads that read the headers of the pictures of a text about to show: their own, so that
// the text never waits behind the decoding and reading on the shared pool. Two: one text's headers
// while another's are read. Ended with the application (a header read is short: it waits for at
// most the one picture being read).
QThreadPool *pictureHeaderThreads()
{
    static QPointer<QThreadPool> pool;
    return threadsOfTheirOwn(pool, QStringLiteral("pictureHeaders"), 2);
}

// The thread that decodes the pictures of the texts shown: their own, not the shared pool, where
// Qt's own drawing converts and scales pictures in parts and waits for them (the window would
// wait behind a page of decodes). One: pictures are decoded one at a time anyway. Ended with the
// application (a decode stops at its text's stop flag and at the quit).
QThreadPool *pictureDecodeThreads()
{
    static QPointer<QThreadPool> pool;
    return threadsOfTheirOwn(pool, QStringLiteral("pictureDecodes"), 1);
}

// The img element of a content picture at the size it is drawn; nothing for one that cannot be
// read (it takes no room).
QString contentImageTag(const HtmlDisplayController::Placement &picture)
{
    if (picture.name.isEmpty())
        return QString();
    return QStringLiteral("<img src=\"") + picture.name.toHtmlEscaped() + QStringLiteral("\" width=\"")
        + QString::number(picture.drawn.width()) + QStringLiteral("\" height=\"")
        + QString::number(picture.drawn.height()) + QStringLiteral("\" />");
}

// The names of the content pictures shown in the window now, among the text views given.
QSet<QString> picturesInWindow(const QList<QPointer<QQuickTextDocument>> &documents)
{
    QSet<QString> shown;
    for (const QPointer<QQuickTextDocument> &document : documents) {
        auto *edit = document ? qobject_cast<QQuickItem *>(document->parent()) : nullptr;
        QTextDocument *text = document ? document->textDocument() : nullptr;
        if (!edit || !text || !edit->window() || !edit->isVisible())
            continue;
        const QRectF window(0, 0, edit->window()->width(), edit->window()->height());
        QAbstractTextDocumentLayout *layout = text->documentLayout();
        for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
            bool inWindow = false;
            bool looked = false;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (!format.isImageFormat() || !format.toImageFormat().name().startsWith(pictureScheme))
                    continue;
                if (!looked) {
                    inWindow = edit->mapRectToScene(layout->blockBoundingRect(block)).intersects(window);
                    looked = true;
                }
                if (inWindow)
                    shown.insert(format.toImageFormat().name());
            }
        }
    }
    return shown;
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

bool HtmlDisplayController::waitForPictureDecodes(int timeoutMs)
{
    return pictureDecodeThreads()->waitForDone(timeoutMs);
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

HtmlDisplayController::~HtmlDisplayController()
{
    // The picture being decoded for this view stops; those queued are not read.
    if (_stop)
        *_stop = true;
}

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

void HtmlDisplayController::setTextWidth(qreal width)
{
    if (qFuzzyCompare(width, _textWidth))
        return;
    _textWidth = width;
    emit textWidthChanged();
    if (_placements.isEmpty() || !layOutPictures())
        return;
    publish();
    if (!_filling)
        spawn(fillPictures(_generation));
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
    // The pictures of the text shown before are no longer decoded.
    if (_stop)
        *_stop = true;
    _stop = std::make_shared<std::atomic_bool>(false);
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

    // The content pictures, found through the rule here; their headers read on a worker thread.
    QList<ShownBlock> shown;
    QList<Placement> requests;
    for (const QuestionHtmlBlock &item : pieces) {
        ShownBlock block { { item.isTable, item.html, item.ids, item.links, item.cellHeights }, {} };
        for (const ImgTag &img : imgTags(item.html)) {
            TagSlot tag { img.start, img.length, QString(), -1 };
            if (const std::optional<MathPlaceholder> math = formulaOf(img)) {
                tag.formula = formulaTag(*math, formulas.value(QString::fromStdString(math->tex)), color);
            } else {
                tag.picture = int(requests.size());
                requests.append(pictureRequest(img, rule, item.isTable));
            }
            block.tags.append(tag);
        }
        shown.append(block);
    }
    if (!requests.isEmpty()) {
        auto job = [requests, stop = _stop] { return readPictureHeaders(requests, stop.get()); };
        requests = co_await guarded(this, QtConcurrent::run(pictureHeaderThreads(), std::move(job)));
        if (generation != _generation)
            co_return;
    }

    // The text shows now, each picture held already in place and the others' room kept; of the
    // pictures held for the text before, those it shows no more are let go (publish).
    _pictures.clear();
    _failed.clear();
    _overBudget.clear();
    _overBudgetLogged = false;
    _shown = std::move(shown);
    _placements = std::move(requests);
    layOutPictures();
    publish();
    setReady(true);
    emit rendered();
    if (!_placements.isEmpty())
        spawn(fillPictures(generation));
}

bool HtmlDisplayController::layOutPictures()
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1;
    bool changed = false;
    for (Placement &picture : _placements) {
        if (picture.natural.isEmpty())
            continue;
        const double widest =
            picture.inTable || _textWidth <= 0 ? double(ContentPictures::maxImageWidth) : double(_textWidth);
        const QSize drawn = ContentPictures::drawnSize(picture.natural, picture.tagWidth, picture.tagHeight, widest);
        const QSize pixels = ContentPictures::decodedSize(picture.natural, drawn, ratio);
        const auto near = [](int wanted, int decoded) { return std::abs(wanted - decoded) * 8 <= decoded; };
        if (picture.pixels.isEmpty() || !near(pixels.width(), picture.pixels.width())
            || !near(pixels.height(), picture.pixels.height())) {
            picture.pixels = pixels;
            picture.name = pictureScheme + ContentPictures::key(picture.identity, pixels);
        }
        changed = changed || drawn != picture.drawn;
        picture.drawn = drawn;
    }
    return changed;
}

qsizetype HtmlDisplayController::placesOf(const Placement &picture) const
{
    qsizetype places = 0;
    bool found = false;
    for (const QPointer<QQuickTextDocument> &document : std::as_const(_documents)) {
        const QTextDocument *text = document ? document->textDocument() : nullptr;
        for (QTextBlock block = text ? text->begin() : QTextBlock(); block.isValid(); block = block.next()) {
            int pictures = 0;
            int its = 0;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const QTextCharFormat format = fragment.charFormat();
                if (!format.isImageFormat() || !format.toImageFormat().name().startsWith(pictureScheme))
                    continue;
                pictures += fragment.length();
                if (format.toImageFormat().name() == picture.name)
                    its += fragment.length();
            }
            found = found || its > 0;
            places += its * (pictures > 1 ? 2 : 1);
        }
    }
    if (found)
        return places;
    // Not in a text shown yet: each place counted as one that shares its paragraph.
    return 2 * std::count_if(_placements.cbegin(), _placements.cend(), [&picture](const Placement &other) {
               return other.name == picture.name;
           });
}

QImage HtmlDisplayController::pictureBox(bool unshown) const
{
    QColor tint = _textColor;
    tint.setAlphaF(unshown ? 0.16f : 0.06f);
    QImage box(1, 1, QImage::Format_ARGB32_Premultiplied);
    box.fill(tint);
    return box;
}

void HtmlDisplayController::publish()
{
    QList<HtmlBlockModel::Block> blocks;
    for (const ShownBlock &shown : std::as_const(_shown)) {
        HtmlBlockModel::Block block = shown.block;
        for (qsizetype i = shown.tags.size() - 1; i >= 0; --i) {
            const TagSlot &tag = shown.tags[i];
            block.html.replace(tag.start, tag.length,
                               tag.picture >= 0 ? contentImageTag(_placements.value(tag.picture)) : tag.formula);
        }
        blocks.append(block);
    }
    QHash<QString, QImage> pictures;
    QHash<QString, PictureBudget::Held> held;
    QHash<QString, PictureBudget::Room> drawnCopies;
    for (const Placement &picture : std::as_const(_placements)) {
        if (picture.name.isEmpty() || pictures.contains(picture.name))
            continue;
        PictureBudget::Held hold = _held.value(picture.name);
        PictureBudget::Room room = _drawnCopies.value(picture.name);
        if (!hold) {
            hold = ContentPictures::held(picture.identity, picture.pixels);
            room = hold ? PictureBudget::instance().hold(ContentPictures::drawnBytes(hold->size(), placesOf(picture)))
                        : PictureBudget::Room();
        }
        if (hold && room) {
            held.insert(picture.name, hold);
            drawnCopies.insert(picture.name, room);
            pictures.insert(picture.name, *hold);
        } else {
            pictures.insert(picture.name, pictureBox(_failed.contains(picture.name)));
        }
    }
    _pictures = std::move(pictures);
    _held = std::move(held);
    _drawnCopies = std::move(drawnCopies);
    _blocks->setBlocks(std::move(blocks));
}

int HtmlDisplayController::nextPictureToDecode() const
{
    QSet<QString> inWindow;
    bool looked = false;
    int first = -1;
    for (qsizetype i = 0; i < _placements.size(); ++i) {
        const Placement &picture = _placements[i];
        if (picture.name.isEmpty() || _held.contains(picture.name) || _failed.contains(picture.name))
            continue;
        if (!looked) {
            inWindow = picturesInWindow(_documents);
            looked = true;
            first = int(i);
        }
        if (inWindow.isEmpty() || inWindow.contains(picture.name))
            return int(i);
    }
    return first;
}

QCoro::Task<void> HtmlDisplayController::fillPictures(quint64 generation)
{
    _filling = true;
    const std::shared_ptr<std::atomic_bool> stop = _stop;
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1;
    for (int next = nextPictureToDecode(); next >= 0 && generation == _generation; next = nextPictureToDecode()) {
        const Placement picture = _placements[next];
        // Past the budget at the screen's density, the picture is decoded at one pixel a point.
        const QSize smaller = ratio > 1 ? ContentPictures::decodedSize(picture.natural, picture.drawn, 1) : QSize();
        // A picture shown at several places takes the room of the window's copies at each
        // (decoded once).
        auto job = [source = picture.source, identity = picture.identity, pixels = picture.pixels, smaller,
                    places = placesOf(picture),
                    stop] { return ContentPictures::decode(source, identity, pixels, smaller, places, stop.get()); };
        QFuture<ContentPictures::Decoded> decoding = QtConcurrent::run(pictureDecodeThreads(), std::move(job));
        const ContentPictures::Decoded decoded = co_await guarded(this, decoding);
        // The future's own copy of the picture and of its room goes now, not when what waited for
        // it is deleted later.
        if (decoding.isValid() && decoding.resultCount() > 0)
            decoding.takeResult();
        if (generation != _generation || decoded.outcome == ContentPictures::Outcome::Stopped)
            co_return;
        if (!_pictures.contains(picture.name))
            continue; // laid out again at another size meanwhile
        if (decoded.outcome == ContentPictures::Outcome::Decoded) {
            _held.insert(picture.name, decoded.picture);
            _drawnCopies.insert(picture.name, decoded.drawn);
            showPicture(picture.name, *decoded.picture);
            returnFreedMemory();
            continue;
        }
        if (decoded.outcome == ContentPictures::Outcome::Unreadable)
            qCWarning(lcContent) << "Content image cannot be read:" << picture.shownAs;
        else
            _overBudget.insert(picture.name);
        _failed.insert(picture.name);
        showPicture(picture.name, pictureBox(true));
    }
    if (generation != _generation)
        co_return;
    _filling = false;
    // Those past the budget are said once for the text shown (another text or colour says it
    // again), however many they are.
    if (!_overBudget.isEmpty() && !_overBudgetLogged) {
        _overBudgetLogged = true;
        const qsizetype unshown = std::count_if(_placements.cbegin(), _placements.cend(),
                                                [this](const Placement &p) { return _overBudget.contains(p.name); });
        qCWarning(lcContent).noquote() << PictureBudget::instance().notShownMessage(unshown, _placements.size());
    }
}

void HtmlDisplayController::showPicture(const QString &name, const QImage &image)
{
    _pictures.insert(name, image);
    const QUrl url(name);
    // The text views see the change as their text's own (showBlockText has nothing to do).
    const QScopedValueRollback<bool> fitting(_fitting, true);
    for (const QPointer<QQuickTextDocument> &document : std::as_const(_documents)) {
        QTextDocument *text = document ? document->textDocument() : nullptr;
        if (!text)
            continue;
        struct Place
        {
            int position;
            int length;
            QTextCharFormat format;
        };
        QList<Place> places;
        for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const QTextCharFormat format = fragment.charFormat();
                if (format.isImageFormat() && format.toImageFormat().name() == name)
                    places.append({ fragment.position(), fragment.length(), format });
            }
        }
        if (places.isEmpty())
            continue;
        text->addResource(QTextDocument::ImageResource, url, image);
        // A text view draws a picture again only where its text changed (it keeps what it drew
        // of the rest; marking the document's layout dirty does not reach it): the picture's
        // place is given its format again, as one change that is not undone.
        const bool undo = text->isUndoRedoEnabled();
        text->setUndoRedoEnabled(false);
        QTextCursor cursor(text);
        cursor.beginEditBlock();
        for (const Place &place : std::as_const(places)) {
            cursor.setPosition(place.position);
            cursor.setPosition(place.position + place.length, QTextCursor::KeepAnchor);
            cursor.setCharFormat(place.format);
        }
        cursor.endEditBlock();
        text->setUndoRedoEnabled(undo);
    }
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

namespace {

// Has the text view of a run of text draw only the paragraphs in sight (and those that come into
// sight as it scrolls), so that the window holds copies of the pictures in sight rather than of
// every picture of a long text. What is in sight is what the nearest item above it that clips
// shows (the page's scroller, else the window): the block's own sideways scroller, which does
// not clip a run of text and is as tall as it, is no viewport of it. (Qt Quick draws a table's
// text whole: its cells are not culled.)
void observeViewport(QQuickItem *text)
{
    text->setFlag(QQuickItem::ItemObservesViewport);
    for (QQuickItem *above = text->parentItem(); above; above = above->parentItem()) {
        if (above->objectName() == QLatin1String("htmlBlock")) {
            above->setFlag(QQuickItem::ItemIsViewport, false);
            break;
        }
    }
}

} // namespace

void HtmlDisplayController::showBlockText(QQuickTextDocument *document, int blockIndex)
{
    // Fitting a table changes its text again: that change is the fit's own and shows nothing new.
    if (_fitting)
        return;
    if (document && !_documents.contains(document)) {
        _documents.removeAll(nullptr);
        _documents.append(document);
    }
    // After the text view has taken its text (setting a text turns the viewport off for all
    // but very long ones).
    auto *item = document ? qobject_cast<QQuickItem *>(document->parent()) : nullptr;
    if (item && !_blocks->blocks().value(blockIndex).isTable)
        QMetaObject::invokeMethod(
            item, [item] { observeViewport(item); }, Qt::QueuedConnection);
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
