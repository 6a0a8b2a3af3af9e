#include "html_display_controller.h"

#include "content/content_log.h"
#include "content/html/question_html.h"
#include "content/html/rich_text_serialiser.h"
#include "content/images/image_display.h"
#include "content/tex/tex_renderer.h"
#include "core/links/url_launcher.h"
#include "support/async.h"

#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QQuickTextDocument>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <cmath>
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

// A content image read from its file at its own size (the width and height the content gives win;
// one of them keeps the proportions), or nothing when it cannot be read.
QString contentImageTag(const ImgTag &img, ImageSourceRule *rule)
{
    const QString source = img.attributes.value(QStringLiteral("src"));
    const QString alt = img.attributes.value(QStringLiteral("alt"));
    const QString path = rule ? rule->resolve(source, alt) : source;
    const QString file = ContentImages::fileFor(path);
    if (file.isEmpty())
        return QString();
    QImageReader reader(file);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || !reader.canRead()) {
        qCWarning(lcContent) << "Content image cannot be read:" << path;
        return QString();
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
    return QStringLiteral("<img src=\"") + QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded).toHtmlEscaped()
           + QStringLiteral("\" width=\"") + attributeNumber(std::round(width)) + QStringLiteral("\" height=\"")
           + attributeNumber(std::round(height)) + QStringLiteral("\" />");
}

} // namespace

ImageSourceRule::ImageSourceRule(Function function, QObject *parent)
    : QObject(parent)
    , _function(std::move(function))
{
}

QString ImageSourceRule::resolve(const QString &source, const QString &alt) const
{
    return _function ? _function(source, alt) : source;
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
    beginResetModel();
    _blocks = std::move(blocks);
    endResetModel();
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
    _imageRule = rule;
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

QCoro::Task<void> HtmlDisplayController::build(QString html, QColor color, QPointer<ImageSourceRule> rule, quint64 generation)
{
    const QList<QuestionHtmlBlock> pieces = QuestionHtml::render(html);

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
    for (const QuestionHtmlBlock &item : pieces) {
        HtmlBlockModel::Block block { item.isTable, item.html, item.ids, item.links };
        const QList<ImgTag> tags = imgTags(block.html);
        for (qsizetype i = tags.size() - 1; i >= 0; --i) {
            const ImgTag &img = tags[i];
            QString replacement;
            if (const std::optional<MathPlaceholder> math = formulaOf(img))
                replacement = formulaTag(*math, formulas.value(QString::fromStdString(math->tex)), color);
            else
                replacement = contentImageTag(img, rule);
            block.html.replace(img.start, img.length, replacement);
        }
        blocks.append(block);
    }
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
            const QByteArray source = name.toUtf8();
            // A formula is typeset before its block is shown: its picture goes straight into the
            // text, drawn now or taken from the renderer's picture cache, so that the first frame
            // shows it.
            if (const std::optional<MathPlaceholder> math = MathPlaceholder::fromSource(std::string_view(source.constData(), source.size()))) {
                const QString tex = QString::fromStdString(math->tex);
                if (const std::optional<TexSvg> svg = TexRenderer::instance().cached(tex); svg && svg->ok()) {
                    const QImage image = TexRenderer::instance().image(tex, *svg, math->fontSize, QColor(QString::fromStdString(math->color)),
                                                                       qGuiApp ? qGuiApp->devicePixelRatio() : 1);
                    text->addResource(QTextDocument::ImageResource, QUrl(name), image);
                    continue;
                }
            }
            text->resource(QTextDocument::ImageResource, QUrl(name));
        }
    }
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
