#include "root_view.h"

#include "core/core_log.h"
#include "core/network/qml_network_access.h"
#include "core/platform/host_channel.h"
#include "core/routes/route_generator.h"
#include "core/util/round_picture_provider.h"

#include <QCoreApplication>
#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>

#include <vector>

namespace {
std::function<void(QQmlEngine *)> &engineSetup()
{
    static std::function<void(QQmlEngine *)> setup;
    return setup;
}

std::vector<std::function<void()>> &afterFirstFrame()
{
    static std::vector<std::function<void()>> work;
    return work;
}
} // namespace

void RootView::setEngineSetup(std::function<void(QQmlEngine *)> setup)
{
    engineSetup() = std::move(setup);
}

RootView::RootView(QQuickWindow *window)
    : _window(window)
    , _engine(new QQmlEngine)
{
    _engine->addImportPath(QStringLiteral("qrc:/"));
    // What views make asynchronously (an asynchronous Loader's item) is made in the window's idle
    // time between frames, a slice at a time, never holding up a frame.
    _engine->setIncubationController(window->incubationController());
    // Views reach only the addresses the program's own requests may, and follow no redirect.
    _engine->setNetworkAccessManagerFactory(&QmlNetworkAccessFactory::instance());
    _engine->addImageProvider(QString::fromLatin1(RoundPictureProvider::providerId), new RoundPictureProvider);
    // Qt.quit() and Qt.exit(code) end the program's event loop.
    connect(_engine, &QQmlEngine::quit, QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    connect(_engine, &QQmlEngine::exit, QCoreApplication::instance(), &QCoreApplication::exit, Qt::QueuedConnection);
    if (engineSetup())
        engineSetup()(_engine);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &RootView::release);
    connect(window, &QObject::destroyed, this, &RootView::release);
}

RootView::~RootView()
{
    release();
}

void RootView::setAfterFirstFrame(std::function<void()> work)
{
    afterFirstFrame().clear();
    addAfterFirstFrame(std::move(work));
}

void RootView::addAfterFirstFrame(std::function<void()> work)
{
    if (work)
        afterFirstFrame().push_back(std::move(work));
}

void RootView::prepareRoot()
{
    if (!_engine || !_prepared.isEmpty())
        return;
    QList<QUrl> urls { QUrl(kAppRootUrl) };
    // The root starts on route "/": its page is compiled along with it.
    const GeneratedRoute first = RouteGenerator::generateRoute(QStringLiteral("/"));
    if (!first.isError && first.url.isValid())
        urls.append(first.url);
    for (const QUrl &url : urls) {
        auto *component = new QQmlComponent(_engine, url, QQmlComponent::Asynchronous, this);
        _prepared.append(component);
        if (component->isLoading())
            connect(component, &QQmlComponent::statusChanged, this, &RootView::notePrepared);
    }
    notePrepared();
}

bool RootView::isRootPrepared() const
{
    if (_prepared.isEmpty())
        return false;
    for (const QQmlComponent *component : _prepared) {
        if (component->isLoading())
            return false;
    }
    return true;
}

void RootView::notePrepared()
{
    if (!isRootPrepared())
        return;
    for (QQmlComponent *component : std::as_const(_prepared))
        disconnect(component, &QQmlComponent::statusChanged, this, &RootView::notePrepared);
    emit prepared();
}

void RootView::dropPrepared()
{
    // The views made from them hold what they need of the compiled files.
    qDeleteAll(_prepared);
    _prepared.clear();
}

bool RootView::showRoot()
{
    // A preparation still under way is waited for by the engine: the same files are not compiled
    // twice.
    const bool loaded = load(kAppRootUrl, {});
    dropPrepared();
    if (!loaded)
        return false;
    // The work runs on this object's thread in a later turn of its event loop, never inside the
    // frame's own signal, and after what reacts to the first frame itself (the host's activation,
    // a picture of it). From the UI thread those reactions are made at once and post their
    // follow-ups, so one turn later is after them; from a threaded render loop's thread the
    // reactions are themselves posted, and post their follow-ups when they run, so the work waits
    // one turn more.
    if (!afterFirstFrame().empty() && _window) {
        const QPointer<RootView> self(this);
        connect(
            _window, &QQuickWindow::frameSwapped, _window,
            [self, uiThread = thread()] {
                const auto runWork = [] {
                    for (const auto &work : afterFirstFrame())
                        work();
                };
                if (QThread::currentThread() == uiThread) {
                    QMetaObject::invokeMethod(self, runWork, Qt::QueuedConnection);
                    return;
                }
                QMetaObject::invokeMethod(
                    self, [self, runWork] { QMetaObject::invokeMethod(self, runWork, Qt::QueuedConnection); },
                    Qt::QueuedConnection);
            },
            Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection));
    }
    return true;
}

bool RootView::showStartupError(const QString &step, const QString &detail, const QString &logPath)
{
    dropPrepared();
    const QVariantMap argument { { QStringLiteral("step"), step },
                                 { QStringLiteral("detail"), detail },
                                 { QStringLiteral("logPath"), logPath } };
    return load(kStartupErrorUrl, { { QStringLiteral("routeArgument"), argument } });
}

bool RootView::load(const QString &url, const QVariantMap &properties)
{
    if (!_engine || !_window)
        return false;
    QQmlComponent component(_engine, QUrl(url));
    QObject *created = component.createWithInitialProperties(properties);
    auto *item = qobject_cast<QQuickItem *>(created);
    if (!item) {
        qCCritical(lcCore).noquote() << "The view cannot be loaded:" << component.errorString();
        delete created;
        // Nothing to show at all: the host ends the program.
        if (!_item)
            HostChannel::reportFailed();
        return false;
    }
    delete _item;
    _item = item;
    _item->setParentItem(_window->contentItem());
    _item->setSize(_window->size());
    connect(_window, &QWindow::widthChanged, _item, [item](int width) { item->setWidth(width); });
    connect(_window, &QWindow::heightChanged, _item, [item](int height) { item->setHeight(height); });
    // The host shows the window now, so its first frame draws this view.
    HostChannel::reportFirstView();
    return true;
}

void RootView::release()
{
    dropPrepared();
    delete _item;
    _item = nullptr;
    delete _engine;
    _engine = nullptr;
}
