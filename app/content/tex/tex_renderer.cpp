#include "tex_renderer.h"

#include "content/content_log.h"
#include "core/platform/platform_folders.h"
#include "core/theme/app_theme.h"
#include "support/asset_folder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QJSEngine>
#include <QLoggingCategory>
#include <QPainter>
#include <QPromise>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QThread>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <cmath>

namespace {

QLoggingCategory::CategoryFilter filterBeforeLoad = nullptr;

// The bundled script declares some names after first use in functions (sound JavaScript); the
// script compiler warns about each. Those warnings are kept out of the log while it loads.
void quietScriptCompiler(QLoggingCategory *category)
{
    if (filterBeforeLoad)
        filterBeforeLoad(category);
    if (qstrcmp(category->categoryName(), "qt.qml.compiler") == 0)
        category->setEnabled(QtWarningMsg, false);
}

} // namespace

// The script engine and its one function, living on the renderer's thread.
class TexWorker : public QObject
{
public:
    TexWorker(TexRenderer *renderer, QString scriptPath)
        : _renderer(renderer)
        , _scriptPath(std::move(scriptPath))
    {
    }

    void load()
    {
        if (_loaded)
            return;
        _loaded = true;
        QFile file(_scriptPath);
        if (!file.open(QIODevice::ReadOnly)) {
            _loadError = QStringLiteral("The formula renderer could not be loaded");
            qCWarning(lcContent) << "TeX renderer: cannot read its script" << _scriptPath;
            return;
        }
        _engine = std::make_unique<QJSEngine>();
        filterBeforeLoad = QLoggingCategory::installFilter(&quietScriptCompiler);
        const QJSValue result = _engine->evaluate(QString::fromUtf8(file.readAll()), _scriptPath);
        QLoggingCategory::installFilter(filterBeforeLoad);
        _function = _engine->globalObject().property(QStringLiteral("texToSvg"));
        if (result.isError() || !_function.isCallable()) {
            _loadError = QStringLiteral("The formula renderer could not be loaded");
            qCWarning(lcContent) << "TeX renderer: the script failed to load:" << result.toString();
            _function = QJSValue();
        }
    }

    // Disk cache first, then the script engine.
    TexSvg typeset(const QString &tex)
    {
        const QString cacheFile = _renderer->diskCacheFile(tex);
        if (!cacheFile.isEmpty()) {
            QFile file(cacheFile);
            if (file.open(QIODevice::ReadOnly)) {
                const QString text = QString::fromUtf8(file.readAll());
                if (text.startsWith(QLatin1String("error:")))
                    return TexSvg::failure(text.mid(6));
                const TexSvg svg = TexSvg::fromSvg(text);
                if (svg.ok())
                    return svg;
            }
        }
        load();
        if (!_function.isCallable())
            return TexSvg::failure(_loadError);
        const QJSValue value = _function.call({ QJSValue(tex) });
        ++_renderer->_typesetCount;
        TexSvg result;
        if (value.isError()) {
            QString message = value.property(QStringLiteral("message")).toString();
            if (message.isEmpty())
                message = value.toString();
            result = TexSvg::failure(message);
        } else {
            result = TexSvg::fromSvg(value.toString());
        }
        if (!cacheFile.isEmpty()) {
            QDir().mkpath(QFileInfo(cacheFile).absolutePath());
            QSaveFile file(cacheFile);
            if (file.open(QIODevice::WriteOnly)) {
                file.write(result.ok() ? result.svg.toUtf8() : (QStringLiteral("error:") + result.error).toUtf8());
                if (!file.commit())
                    qCWarning(lcContent) << "TeX renderer: cannot write its cache file" << cacheFile;
            }
        }
        return result;
    }

private:
    TexRenderer *_renderer;
    QString _scriptPath;
    bool _loaded = false;
    QString _loadError;
    std::unique_ptr<QJSEngine> _engine;
    QJSValue _function;
};

namespace {

TexRenderer *installedRenderer = nullptr;
TexRenderer *defaultRenderer = nullptr;

// The transform that places a nested <svg> viewport (x, y, width, height, viewBox, the default
// "xMidYMid meet") in its parent's coordinates.
QString viewportTransform(const QXmlStreamAttributes &attributes)
{
    const auto number = [&attributes](const char *name, double fallback) {
        bool ok = false;
        const double value = attributes.value(QLatin1String(name)).toDouble(&ok);
        return ok ? value : fallback;
    };
    const double x = number("x", 0);
    const double y = number("y", 0);
    const QStringList box = attributes.value(QLatin1String("viewBox")).toString().simplified().split(QLatin1Char(' '));
    double values[4] = { 0, 0, 0, 0 };
    bool boxOk = box.size() == 4;
    for (int i = 0; boxOk && i < 4; ++i)
        values[i] = box.at(i).toDouble(&boxOk);
    const double width = number("width", -1);
    const double height = number("height", -1);
    if (!boxOk || values[2] <= 0 || values[3] <= 0 || width <= 0 || height <= 0)
        return QStringLiteral("translate(%1,%2)").arg(x).arg(y);
    const double scale = std::min(width / values[2], height / values[3]);
    const double dx = x + (width - values[2] * scale) / 2 - values[0] * scale;
    const double dy = y + (height - values[3] * scale) / 2 - values[1] * scale;
    return QStringLiteral("translate(%1,%2) scale(%3)").arg(dx).arg(dy).arg(scale);
}

// Stretched delimiters (determinant bars, tall brackets) come from the typesetter as <svg>
// elements inside the formula's <svg>, which Qt's SVG renderer does not draw (it drops the whole
// picture). Each nested one becomes a group with the transform of its viewport.
QString withoutNestedSvgs(const QString &svg)
{
    if (svg.indexOf(QLatin1String("<svg"), 1) < 0)
        return svg;
    QXmlStreamReader reader(svg);
    reader.setNamespaceProcessing(false);
    QString out;
    QXmlStreamWriter writer(&out);
    int svgDepth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            const bool nested = reader.qualifiedName() == QLatin1String("svg") && svgDepth++ > 0;
            if (!nested) {
                writer.writeStartElement(reader.qualifiedName().toString());
                writer.writeAttributes(reader.attributes());
                break;
            }
            writer.writeStartElement(QStringLiteral("g"));
            writer.writeAttribute(QStringLiteral("transform"), viewportTransform(reader.attributes()));
            break;
        }
        case QXmlStreamReader::EndElement:
            if (reader.qualifiedName() == QLatin1String("svg"))
                --svgDepth;
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            writer.writeCharacters(reader.text().toString());
            break;
        default:
            break;
        }
    }
    return reader.hasError() ? svg : out;
}

} // namespace

TexSvg TexSvg::fromSvg(const QString &svg)
{
    static const QRegularExpression viewBox(QStringLiteral("viewBox=\"([-0-9.eE]+) ([-0-9.eE]+) ([-0-9.eE]+) ([-0-9.eE]+)\""));
    const QRegularExpressionMatch match = viewBox.match(svg);
    bool ok[4] = { false, false, false, false };
    double values[4] = { 0, 0, 0, 0 };
    if (match.hasMatch()) {
        for (int i = 0; i < 4; ++i)
            values[i] = match.captured(i + 1).toDouble(&ok[i]);
    }
    if (!(ok[0] && ok[1] && ok[2] && ok[3]) || values[2] <= 0 || values[3] <= 0)
        return failure(QStringLiteral("The formula could not be drawn"));
    TexSvg result;
    result.svg = withoutNestedSvgs(svg);
    result.width = values[2] / 1000;
    result.ascent = -values[1] / 1000;
    result.depth = (values[1] + values[3]) / 1000;
    return result;
}

TexSvg TexSvg::failure(const QString &message)
{
    TexSvg result;
    result.error = message.isEmpty() ? QStringLiteral("The formula could not be typeset") : message;
    return result;
}

TexRenderer &TexRenderer::instance()
{
    if (installedRenderer)
        return *installedRenderer;
    // Asked for by views and by the image provider's thread alike.
    static QMutex creation;
    const QMutexLocker locker(&creation);
    if (!defaultRenderer) {
        const QString folder = PlatformFolders::applicationSupport() + QStringLiteral("/tex-cache");
        defaultRenderer = new TexRenderer(AssetFolder::filePath(QStringLiteral("tex/tex_svg.js")), folder);
        // Stopped with the application, before the script engine's thread would outlive it.
        qAddPostRoutine([] {
            delete defaultRenderer;
            defaultRenderer = nullptr;
        });
    }
    return *defaultRenderer;
}

void TexRenderer::setInstance(TexRenderer *renderer)
{
    installedRenderer = renderer;
}

TexRenderer::TexRenderer(QString scriptPath, QString diskCacheFolder, QObject *parent)
    : QObject(parent)
    , _diskCacheFolder(std::move(diskCacheFolder))
{
    _thread = new QThread();
    _thread->setObjectName(QStringLiteral("TeX renderer"));
    _worker = new TexWorker(this, std::move(scriptPath));
    _worker->moveToThread(_thread);
    _thread->start();
}

TexRenderer::~TexRenderer()
{
    // The worker and its engine are deleted on their own thread, then the thread ends.
    // Jobs already sent run first.
    QMetaObject::invokeMethod(_worker, [worker = _worker] {
        delete worker;
        QThread::currentThread()->quit();
    });
    _thread->wait();
    delete _thread;
}

void TexRenderer::preload()
{
    QMetaObject::invokeMethod(_worker, [worker = _worker] { worker->load(); });
}

QString TexRenderer::diskCacheFile(const QString &tex) const
{
    if (_diskCacheFolder.isEmpty())
        return QString();
    const QByteArray hash = QCryptographicHash::hash(tex.toUtf8(), QCryptographicHash::Sha256).toHex();
    // The folder names the typesetter, so that a new one does not read an old one's pictures.
    return _diskCacheFolder + QStringLiteral("/mathjax-3.2.2/") + QString::fromLatin1(hash) + QStringLiteral(".svg");
}

std::optional<TexSvg> TexRenderer::cached(const QString &tex) const
{
    QMutexLocker locker(&_lock);
    const auto it = _svgCache.constFind(tex);
    if (it == _svgCache.cend())
        return std::nullopt;
    return *it;
}

void TexRenderer::storeResult(const QString &tex, const TexSvg &result)
{
    QMutexLocker locker(&_lock);
    _svgCache.insert(tex, result);
    _pending.remove(tex);
}

QFuture<TexSvg> TexRenderer::request(const QString &tex)
{
    QMutexLocker locker(&_lock);
    if (const auto it = _svgCache.constFind(tex); it != _svgCache.cend())
        return QtFuture::makeReadyFuture(*it);
    if (const auto it = _pending.constFind(tex); it != _pending.cend())
        return *it;
    auto promise = std::make_shared<QPromise<TexSvg>>();
    QFuture<TexSvg> future = promise->future();
    promise->start();
    _pending.insert(tex, future);
    QMetaObject::invokeMethod(_worker, [this, promise, tex] {
        const TexSvg result = _worker->typeset(tex);
        storeResult(tex, result);
        promise->addResult(result);
        promise->finish();
    });
    return future;
}

QCoro::Task<TexSvg> TexRenderer::typeset(QString tex)
{
    if (std::optional<TexSvg> hit = cached(tex))
        co_return *hit;
    QFuture<TexSvg> future = request(tex);
    TexSvg result = co_await future;
    co_return result;
}

TexRenderer::Layout TexRenderer::imageLayout(const TexSvg &svg, double fontPx)
{
    Layout layout;
    if (!svg.ok() || fontPx <= 0)
        return layout;
    // An inline image aligned to the middle reaches (height - x-height / 2) / 2 below the text
    // baseline (Qt's text layout): pad the top or the bottom so that this is the formula's depth.
    QFont font(themeFontFamily());
    font.setPixelSize(std::max(1, int(std::lround(fontPx))));
    const double xHeight = QFontMetrics(font).xHeight();
    const double ascent = svg.ascent * fontPx;
    const double depth = svg.depth * fontPx;
    const double shift = depth - ascent + xHeight / 2;
    const double padTop = std::max(0.0, shift);
    const double padBottom = std::max(0.0, -shift);
    layout.width = std::ceil(svg.width * fontPx);
    layout.height = std::ceil(ascent + depth + padTop + padBottom);
    layout.padTop = padTop;
    return layout;
}

QImage TexRenderer::image(const QString &tex, const TexSvg &svg, double fontPx, const QColor &color, qreal ratio)
{
    if (!svg.ok() || fontPx <= 0)
        return QImage();
    ratio = ratio > 0 ? ratio : 1;
    const QString key = tex + QLatin1Char('\x1f') + QString::number(fontPx) + QLatin1Char('\x1f')
                        + color.name(QColor::HexArgb) + QLatin1Char('\x1f') + QString::number(ratio);
    {
        QMutexLocker locker(&_lock);
        if (const auto it = _imageCache.constFind(key); it != _imageCache.cend())
            return *it;
    }
    const Layout layout = imageLayout(svg, fontPx);
    QString text = svg.svg;
    text.replace(QLatin1String("currentColor"), color.name(QColor::HexRgb));
    QSvgRenderer renderer(text.toUtf8());
    QImage image(QSize(int(std::ceil(layout.width * ratio)), int(std::ceil(layout.height * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (renderer.isValid()) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(color.alphaF());
        renderer.render(&painter, QRectF(0, layout.padTop * ratio, svg.width * fontPx * ratio,
                                         (svg.ascent + svg.depth) * fontPx * ratio));
    }
    image.setDevicePixelRatio(ratio);
    ++_imageRenderCount;
    QMutexLocker locker(&_lock);
    // A bound on memory: a long session starts the image cache afresh now and then.
    if (_imageCache.size() >= 4000)
        _imageCache.clear();
    _imageCache.insert(key, image);
    return image;
}
