#include "tex_renderer.h"

#include "content/content_log.h"
#include "content/tex/shipped_formulas.h"
#include "core/platform/platform_folders.h"
#include "core/theme/app_theme.h"
#include "support/asset_folder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QJSEngine>
#include <QLoggingCategory>
#include <QMutex>
#include <QPainter>
#include <QPromise>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// Every script engine of a process that has the typesetter runs interpreted. The typesetter's
// engine is interrupted when a formula passes its time limit or the renderer stops, and Qt 6.4's
// JIT can crash the process when an engine is interrupted inside compiled code. Interpreted, the
// typesetter loads sooner and typesets as fast, and the views draw as fast. Qt reads the choice
// once, as the process makes its first engine, so it is made as the program loads.
void runScriptEnginesInterpreted()
{
    if (!qEnvironmentVariableIsSet("QV4_FORCE_INTERPRETER"))
        qputenv("QV4_FORCE_INTERPRETER", "1");
}
Q_CONSTRUCTOR_FUNCTION(runScriptEnginesInterpreted)

} // namespace

struct TexRenderer::State
{
    State(QString folder, Limits bounds)
        : diskCacheFolder(std::move(folder))
        , limits(bounds)
    {
    }

    // Where the SVG of a TeX is kept on disk.
    QString diskCacheFile(const QString &tex) const
    {
        if (diskCacheFolder.isEmpty())
            return QString();
        const QByteArray hash = QCryptographicHash::hash(tex.toUtf8(), QCryptographicHash::Sha256).toHex();
        return diskCacheDirectory() + QString::fromLatin1(hash) + QStringLiteral(".svg");
    }
    // The folder names the typesetter, so that a new one does not read an old one's pictures.
    QString diskCacheDirectory() const { return diskCacheFolder + QStringLiteral("/mathjax-3.2.2/"); }

    void store(const QString &tex, const TexSvg &result)
    {
        QMutexLocker locker(&lock);
        svgCache.insert(tex, result);
        pending.remove(tex);
    }

    // A formula waiting for the renderer's thread.
    struct Job
    {
        QString tex;
        std::shared_ptr<QPromise<TexSvg>> promise;
    };

    // The next formula to typeset: those a view waits for first, then those typeset ahead.
    std::optional<Job> takeNext()
    {
        QMutexLocker locker(&lock);
        std::deque<Job> &queue = urgent.empty() ? ahead : urgent;
        if (queue.empty())
            return std::nullopt;
        Job job = std::move(queue.front());
        queue.pop_front();
        return job;
    }

    bool queueEmpty()
    {
        QMutexLocker locker(&lock);
        return urgent.empty() && ahead.empty();
    }

    // The shipped picture of a formula, once the shipped files being opened are in.
    std::optional<TexSvg> shippedFormula(const QString &tex)
    {
        QList<QFuture<void>> loading;
        {
            QMutexLocker locker(&lock);
            loading = shippedLoads;
        }
        for (QFuture<void> &load : loading)
            load.waitForFinished();
        QMutexLocker locker(&lock);
        return shippedLocked(tex);
    }

    // The formula from the memory cache, else from the shipped packs (a later pack wins), which
    // then puts it in the memory cache. The lock is held.
    std::optional<TexSvg> cachedLocked(const QString &tex)
    {
        if (const auto it = svgCache.constFind(tex); it != svgCache.cend())
            return *it;
        return shippedLocked(tex);
    }
    std::optional<TexSvg> shippedLocked(const QString &tex)
    {
        for (auto pack = shipped.crbegin(); pack != shipped.crend(); ++pack) {
            if (std::optional<TexSvg> found = (*pack)->find(tex)) {
                svgCache.insert(tex, *found);
                return found;
            }
        }
        return std::nullopt;
    }
    bool isShippedLocked(const QString &tex) const
    {
        return std::any_of(
            shipped.cbegin(), shipped.cend(),
            [&tex](const std::shared_ptr<const ShippedFormulaPack> &pack) { return pack->contains(tex); });
    }
    // Where the packs of the shipped files are kept (none without a disk cache).
    QString packFolder() const
    {
        return diskCacheFolder.isEmpty() ? QString() : diskCacheFolder + QStringLiteral("/shipped");
    }

    const QString diskCacheFolder;
    const Limits limits;
    // Set when the renderer is destroyed: queued formulas are dropped.
    std::atomic<bool> stopping { false };
    QMutex lock;
    QHash<QString, TexSvg> svgCache;
    QHash<QString, QFuture<TexSvg>> pending;
    QHash<QString, QImage> imageCache;
    // The keys of the pictures in the order they were drawn, and the bytes the pictures take.
    std::deque<QString> imageOrder;
    qint64 imageBytes = 0;
    std::deque<Job> urgent;
    std::deque<Job> ahead;
    // The packs of the formulas shipped with content in the order they were added, and the
    // openings of shipped files still running.
    QList<std::shared_ptr<const ShippedFormulaPack>> shipped;
    QList<QFuture<void>> shippedLoads;
    std::atomic<int> typesetCount { 0 };
    std::atomic<int> imageRenderCount { 0 };
};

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

// Interrupts the script engine from a thread of its own when the running formula passes its
// deadline, or at once when the renderer stops.
class TexWatchdog
{
public:
    TexWatchdog()
        : _thread([this] { run(); })
    {
    }
    ~TexWatchdog()
    {
        {
            const std::lock_guard<std::mutex> locker(_mutex);
            _quit = true;
        }
        _wake.notify_all();
        _thread.join();
    }

    // Watches the engine until disarm(); an engine stopped before is not started.
    void arm(QJSEngine *engine, std::chrono::steady_clock::time_point deadline)
    {
        {
            const std::lock_guard<std::mutex> locker(_mutex);
            _fired = false;
            if (_stopped) {
                engine->setInterrupted(true);
                _fired = true;
                return;
            }
            _engine = engine;
            _deadline = deadline;
        }
        _wake.notify_all();
    }
    // Whether the engine was interrupted since arm().
    bool disarm()
    {
        const std::lock_guard<std::mutex> locker(_mutex);
        _engine = nullptr;
        return _fired;
    }
    // The running formula is interrupted now and every later one at its start.
    void stop()
    {
        const std::lock_guard<std::mutex> locker(_mutex);
        _stopped = true;
        if (_engine) {
            _engine->setInterrupted(true);
            _fired = true;
            _engine = nullptr;
        }
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> locker(_mutex);
        while (!_quit) {
            if (!_engine) {
                _wake.wait(locker);
                continue;
            }
            if (std::chrono::steady_clock::now() < _deadline) {
                _wake.wait_until(locker, _deadline);
                continue;
            }
            _engine->setInterrupted(true);
            _fired = true;
            _engine = nullptr;
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    QJSEngine *_engine = nullptr;
    std::chrono::steady_clock::time_point _deadline;
    bool _fired = false;
    bool _stopped = false;
    bool _quit = false;
    std::thread _thread;
};

} // namespace

// The script engine and its one function, living on the renderer's thread. It reaches the
// renderer only through the shared state.
class TexWorker : public QObject
{
public:
    TexWorker(std::shared_ptr<TexRenderer::State> state, QString scriptPath)
        : _state(std::move(state))
        , _scriptPath(std::move(scriptPath))
    {
    }

    void load()
    {
        if (_loaded)
            return;
        _loaded = true;
        // A renderer that is going loads nothing: the compile of the script cannot be stopped.
        if (_state->stopping) {
            _loadError = TexRenderer::stoppedMessage();
            return;
        }
        QFile file(_scriptPath);
        if (!file.open(QIODevice::ReadOnly)) {
            _loadError = QStringLiteral("The formula renderer could not be loaded");
            qCWarning(lcContent) << "TeX renderer: cannot read its script" << _scriptPath;
            return;
        }
        _engine = std::make_unique<QJSEngine>();
        filterBeforeLoad = QLoggingCategory::installFilter(&quietScriptCompiler);
        // Only stopping the renderer interrupts the load.
        _watchdog.arm(_engine.get(), std::chrono::steady_clock::time_point::max());
        const QJSValue result = _engine->evaluate(QString::fromUtf8(file.readAll()), _scriptPath);
        const bool interrupted = _watchdog.disarm();
        QLoggingCategory::installFilter(filterBeforeLoad);
        if (interrupted) {
            _engine.reset();
            _loaded = false;
            return;
        }
        _function = _engine->globalObject().property(QStringLiteral("texToSvg"));
        if (result.isError() || !_function.isCallable()) {
            _loadError = QStringLiteral("The formula renderer could not be loaded");
            qCWarning(lcContent) << "TeX renderer: the script failed to load:" << result.toString();
            _function = QJSValue();
        }
    }

    // The renderer is going: the running formula is interrupted, later ones are not begun.
    void stop() { _watchdog.stop(); }

    // Typesets the most urgent queued formula (one is queued for each call). The engine is
    // loaded once nothing waits, when it was asked to be.
    void runNext()
    {
        if (std::optional<TexRenderer::State::Job> job = _state->takeNext()) {
            const TexSvg result = typeset(job->tex);
            // A formula dropped at the end is not kept as failed.
            if (!_state->stopping)
                _state->store(job->tex, result);
            job->promise->addResult(result);
            job->promise->finish();
        }
        if (_wantLoad && _state->queueEmpty() && !_state->stopping)
            load();
    }

    // Loads the engine now when no formula waits, else once the queue is empty.
    void preload()
    {
        _wantLoad = true;
        if (_state->queueEmpty())
            load();
    }

    // Answers the formulas still queued with the stopped message.
    void dropQueue()
    {
        while (std::optional<TexRenderer::State::Job> job = _state->takeNext()) {
            job->promise->addResult(TexSvg::failure(TexRenderer::stoppedMessage()));
            job->promise->finish();
        }
    }

    // The shipped formulas first, then the disk cache, then the script engine (within the time
    // limit). Formulas that were not typeset for their time or the renderer stopping are not kept
    // on disk.
    TexSvg typeset(const QString &tex)
    {
        if (_state->stopping)
            return TexSvg::failure(TexRenderer::stoppedMessage());
        if (std::optional<TexSvg> shipped = _state->shippedFormula(tex))
            return *shipped;
        const QString cacheFile = _state->diskCacheFile(tex);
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
        if (_state->stopping)
            return TexSvg::failure(TexRenderer::stoppedMessage());
        if (!_function.isCallable())
            return TexSvg::failure(_loadError);
        _watchdog.arm(_engine.get(), std::chrono::steady_clock::now() + _state->limits.timeLimit);
        const QJSValue value = _function.call({ QJSValue(tex) });
        const bool interrupted = _watchdog.disarm();
        ++_state->typesetCount;
        if (interrupted) {
            // The typesetter stopped part-way: a fresh engine serves the next formula.
            _function = QJSValue();
            _engine.reset();
            _loaded = false;
            return TexSvg::failure(_state->stopping ? TexRenderer::stoppedMessage() : TexRenderer::timedOutMessage());
        }
        TexSvg result;
        if (value.isError()) {
            QString message = value.property(QStringLiteral("message")).toString();
            if (message.isEmpty())
                message = value.toString();
            result = TexSvg::failure(message);
        } else {
            result = TexSvg::fromSvg(value.toString());
        }
        if (!cacheFile.isEmpty())
            writeCacheFile(cacheFile,
                           result.ok() ? result.svg.toUtf8() : (QStringLiteral("error:") + result.error).toUtf8());
        return result;
    }

private:
    // Writes one file of the disk cache and keeps the cache within its size: past it, the oldest
    // files go until a quarter of the room is free again. A file larger than a quarter of the room
    // is not kept.
    void writeCacheFile(const QString &path, const QByteArray &bytes)
    {
        const qint64 room = _state->limits.diskCacheBytes;
        if (bytes.size() > room / 4)
            return;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(bytes);
        if (!file.commit()) {
            qCWarning(lcContent) << "TeX renderer: cannot write its cache file" << path;
            return;
        }
        if (_diskBytes < 0) {
            _diskBytes = 0;
            for (const QFileInfo &info : QDir(_state->diskCacheDirectory()).entryInfoList(QDir::Files))
                _diskBytes += info.size();
        } else {
            _diskBytes += bytes.size();
        }
        if (_diskBytes <= room)
            return;
        QFileInfoList files =
            QDir(_state->diskCacheDirectory()).entryInfoList(QDir::Files, QDir::Time | QDir::Reversed);
        _diskBytes = 0;
        for (const QFileInfo &info : files)
            _diskBytes += info.size();
        for (const QFileInfo &info : files) {
            if (_diskBytes <= room - room / 4)
                break;
            if (QFile::remove(info.absoluteFilePath()))
                _diskBytes -= info.size();
        }
    }

    std::shared_ptr<TexRenderer::State> _state;
    QString _scriptPath;
    bool _wantLoad = false;
    bool _loaded = false;
    QString _loadError;
    std::unique_ptr<QJSEngine> _engine;
    QJSValue _function;
    TexWatchdog _watchdog;
    qint64 _diskBytes = -1; // the disk cache's size, counted at the first write
};

namespace {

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
    static const QRegularExpression viewBox(
        QStringLiteral("viewBox=\"([-0-9.eE]+) ([-0-9.eE]+) ([-0-9.eE]+) ([-0-9.eE]+)\""));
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

TexRenderer &TexRenderer::processDefault()
{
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

QString TexRenderer::tooLongMessage()
{
    return QStringLiteral("The formula is too long to be drawn");
}

QString TexRenderer::timedOutMessage()
{
    return QStringLiteral("The formula took too long to be drawn");
}

QString TexRenderer::stoppedMessage()
{
    return QStringLiteral("The formula renderer has stopped");
}

TexRenderer::TexRenderer(QString scriptPath, QString diskCacheFolder, Limits limits, QObject *parent)
    : QObject(parent)
    , _state(std::make_shared<State>(std::move(diskCacheFolder), limits))
{
    _thread = new QThread();
    _thread->setObjectName(QStringLiteral("TeX renderer"));
    _worker = new TexWorker(_state, std::move(scriptPath));
    _worker->moveToThread(_thread);
    _thread->start();
}

TexRenderer::~TexRenderer()
{
    // Queued formulas are dropped and the running script is interrupted; the worker and its engine
    // are deleted on their own thread, then the thread ends. The wait has no limit: the script
    // engine cannot be interrupted while it compiles the typesetter's script, and a thread left
    // compiling would run beside the process's exit handlers. The compile is the longest the wait
    // can take: the script it loads stops at its first instruction.
    _state->stopping = true;
    _worker->stop();
    QMetaObject::invokeMethod(_worker, [worker = _worker] {
        worker->dropQueue();
        delete worker;
        QThread::currentThread()->quit();
    });
    _thread->wait();
    delete _thread;
}

void TexRenderer::preload()
{
    QMetaObject::invokeMethod(_worker, [worker = _worker] { worker->preload(); });
}

QFuture<void> TexRenderer::addShippedFormulas(const QStringList &files)
{
    QFuture<void> future = QtConcurrent::run([state = _state, files] {
        for (const QString &file : files) {
            if (state->stopping)
                return;
            if (std::shared_ptr<const ShippedFormulaPack> pack = ShippedFormulaPack::open(file, state->packFolder())) {
                QMutexLocker locker(&state->lock);
                state->shipped.append(std::move(pack));
            }
        }
    });
    QMutexLocker locker(&_state->lock);
    _state->shippedLoads.removeIf([](const QFuture<void> &load) { return load.isFinished(); });
    _state->shippedLoads.append(future);
    return future;
}

int TexRenderer::shippedCount() const
{
    QMutexLocker locker(&_state->lock);
    int count = 0;
    for (const std::shared_ptr<const ShippedFormulaPack> &pack : _state->shipped)
        count += pack->count();
    return count;
}

int TexRenderer::queuedCount() const
{
    QMutexLocker locker(&_state->lock);
    return int(_state->urgent.size() + _state->ahead.size());
}

QString TexRenderer::diskCacheFile(const QString &tex) const
{
    return _state->diskCacheFile(tex);
}

int TexRenderer::typesetCount() const
{
    return _state->typesetCount.load();
}

int TexRenderer::imageRenderCount() const
{
    return _state->imageRenderCount.load();
}

std::optional<TexSvg> TexRenderer::cached(const QString &tex) const
{
    QMutexLocker locker(&_state->lock);
    return _state->cachedLocked(tex);
}

QFuture<TexSvg> TexRenderer::request(const QString &tex)
{
    // Too long to typeset: answered at once, not queued behind other formulas.
    if (tex.size() > _state->limits.maxTexLength)
        return QtFuture::makeReadyFuture(TexSvg::failure(tooLongMessage()));
    {
        QMutexLocker locker(&_state->lock);
        if (std::optional<TexSvg> hit = _state->cachedLocked(tex))
            return QtFuture::makeReadyFuture(*hit);
        if (const auto it = _state->pending.constFind(tex); it != _state->pending.cend()) {
            // Queued ahead: a view waits for it now.
            const auto queued = std::find_if(_state->ahead.begin(), _state->ahead.end(),
                                             [&tex](const State::Job &job) { return job.tex == tex; });
            if (queued != _state->ahead.end()) {
                _state->urgent.push_back(std::move(*queued));
                _state->ahead.erase(queued);
            }
            return *it;
        }
    }
    return enqueue(tex, false);
}

void TexRenderer::requestAhead(const QStringList &texs)
{
    for (const QString &tex : texs) {
        if (tex.size() > _state->limits.maxTexLength)
            continue;
        {
            QMutexLocker locker(&_state->lock);
            if (_state->svgCache.contains(tex) || _state->pending.contains(tex) || _state->isShippedLocked(tex))
                continue;
        }
        enqueue(tex, true);
    }
}

QFuture<TexSvg> TexRenderer::enqueue(const QString &tex, bool ahead)
{
    auto promise = std::make_shared<QPromise<TexSvg>>();
    QFuture<TexSvg> future = promise->future();
    promise->start();
    {
        QMutexLocker locker(&_state->lock);
        if (const auto it = _state->pending.constFind(tex); it != _state->pending.cend())
            return *it;
        _state->pending.insert(tex, future);
        (ahead ? _state->ahead : _state->urgent).push_back({ tex, promise });
    }
    QMetaObject::invokeMethod(_worker, [worker = _worker] { worker->runNext(); });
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

void TexRenderer::keepImage(const QString &key, const QImage &image)
{
    const qint64 bytes = image.sizeInBytes();
    QMutexLocker locker(&_state->lock);
    if (bytes > _state->limits.imageCacheBytes || _state->imageCache.contains(key))
        return;
    while (_state->imageBytes + bytes > _state->limits.imageCacheBytes && !_state->imageOrder.empty()) {
        _state->imageBytes -= _state->imageCache.take(_state->imageOrder.front()).sizeInBytes();
        _state->imageOrder.pop_front();
    }
    _state->imageCache.insert(key, image);
    _state->imageOrder.push_back(key);
    _state->imageBytes += bytes;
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
        QMutexLocker locker(&_state->lock);
        if (const auto it = _state->imageCache.constFind(key); it != _state->imageCache.cend())
            return *it;
    }
    const Layout layout = imageLayout(svg, fontPx);
    if (!(layout.width > 0 && layout.height > 0 && std::isfinite(layout.width * layout.height)))
        return QImage();
    // A picture past the bounds keeps its logical size with fewer pixels.
    ratio = std::min({ ratio, maxImageSide / layout.width, maxImageSide / layout.height,
                       std::sqrt(maxImagePixels / (layout.width * layout.height)) });
    QString text = svg.svg;
    text.replace(QLatin1String("currentColor"), color.name(QColor::HexRgb));
    QSvgRenderer renderer(text.toUtf8());
    QImage image(
        QSize(std::max(1, int(std::ceil(layout.width * ratio))), std::max(1, int(std::ceil(layout.height * ratio)))),
        QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (renderer.isValid()) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(color.alphaF());
        renderer.render(
            &painter,
            QRectF(0, layout.padTop * ratio, svg.width * fontPx * ratio, (svg.ascent + svg.depth) * fontPx * ratio));
    }
    image.setDevicePixelRatio(ratio);
    ++_state->imageRenderCount;
    keepImage(key, image);
    return image;
}
