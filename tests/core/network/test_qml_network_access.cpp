#include "declared_pictures.h"
#include "http_encoding.h"
#include "png_bytes.h"
#include "stand_in_server.h"
#include "resident_memory.h"
#include "core/init/app_settings.h"
#include "core/init/root_view.h"
#include "core/network/network_request.h"
#include "core/network/qml_network_access.h"
#include "core/util/image_formats.h"
#include "test_registry.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QNetworkProxy>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

QByteArray tinyPng()
{
    return pngBytes(QSize(4, 4), Qt::red);
}

// Serves /logo0.png to /logo<count - 1>.png as pictures whose answer never comes (no answer at
// all, or with `headersOnly` the headers and no byte of the body).
void serveHungLogos(StandInServer &server, int count, bool headersOnly = false)
{
    StandInServer::Reply reply { 200, { { "Content-Type", "image/png" } }, tinyPng() };
    if (headersOnly)
        reply.paced = true;
    else
        reply.delayMs = 3600 * 1000;
    for (int i = 0; i < count; ++i)
        server.on(QStringLiteral("/logo%1.png").arg(i), reply);
}

QByteArray tinyPicture(const char *format)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// An Image made in the view's engine with the given source, decoded at its own size or at the size
// given (as views decode their logos); null with a failure when it cannot be made.
std::unique_ptr<QObject> imageIn(QQmlEngine *engine, const QUrl &source, bool asynchronous = false,
                                 QSize decodedAt = QSize())
{
    QQmlComponent component(engine);
    component.setData(asynchronous ? "import QtQuick\nImage { cache: false; asynchronous: true }"
                                   : "import QtQuick\nImage { cache: false }",
                      QUrl());
    std::unique_ptr<QObject> image(component.create());
    if (!image) {
        qWarning().noquote() << component.errorString();
        return {};
    }
    if (decodedAt.isValid())
        image->setProperty("sourceSize", decodedAt);
    image->setProperty("source", source);
    return image;
}

// A picture the program draws itself (as its formula and content providers do).
class DrawnPictures final : public QQuickImageProvider
{
public:
    DrawnPictures()
        : QQuickImageProvider(QQuickImageProvider::Image)
    {
    }
    QImage requestImage(const QString &, QSize *size, const QSize &) override
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        *size = image.size();
        return image;
    }
};

// A picture the view's loader thread draws only once the test opens the gate: while it waits there,
// that thread takes no other step, so whatever the test does meanwhile reaches it at once, as one
// change (a page whose pictures all go while the loader is busy).
class GatedPicture final : public QQuickImageProvider
{
public:
    GatedPicture()
        : QQuickImageProvider(QQuickImageProvider::Image)
    {
    }
    QImage requestImage(const QString &, QSize *size, const QSize &) override
    {
        reached.release();
        gate.acquire();
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        *size = image.size();
        return image;
    }
    QSemaphore reached;
    QSemaphore gate;
};

// Image.status values.
constexpr int kImageReady = 1;
constexpr int kImageError = 3;

// How an answer past a picture's byte limit comes.
enum class Framing { Announced, HeadersOnly, NoLength, Chunked };

// A PNG picture's bytes followed by zeros up to `size` bytes (-1: zeros without end), framed so.
StandInServer::Reply oversizedPicture(Framing framing, qint64 size)
{
    StandInServer::Reply reply { 200, { { "Content-Type", "image/png" } }, tinyPng() };
    reply.zerosAfter = size < 0 ? -1 : size - reply.body.size();
    reply.noLength = framing == Framing::NoLength;
    reply.chunked = framing == Framing::Chunked;
    if (framing == Framing::HeadersOnly) {
        reply.zerosAfter = 0;
        reply.announcedLength = size;
        reply.paced = true;
    }
    return reply;
}

}

Q_DECLARE_METATYPE(Framing)

// What a view's image may reach: the hosts of the program's servers and of the logos it shows,
// without redirects, and only pictures of the formats content uses.
class TestQmlNetworkAccess : public QObject
{
    Q_OBJECT

    QQuickWindow _window;
    StandInServer _server;

    // What the process may take in while pictures past their byte limit load: far more than the
    // pictures that load at once may hold, far less than an answer read without a limit reaches
    // (gigabytes in seconds over loopback).
    static constexpr qint64 kMemoryBound = qint64(256) * 1024 * 1024;

    // The requests a stand-in proxy on 127.0.0.1 (through which every connection goes) sees while
    // a view's image loads from the address, once the image has settled.
    QList<StandInServer::Request> throughProxy(const QUrl &address)
    {
        StandInServer proxy;
        if (!proxy.start())
            return {};
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy.port()));
        RootView view(&_window);
        auto image = imageIn(view.engine(), address);
        if (!image)
            return {};
        [&] { QTRY_COMPARE(image->property("status").toInt(), kImageError); }();
        return proxy.requests();
    }

    // Waits until every image has settled (loaded or failed) while the process's resident memory
    // stays within `bound` of what it held before they were made (`before`); then checks that its
    // peak in that time stayed within the bound too.
    static void settleInBoundedMemory(const std::vector<std::unique_ptr<QObject>> &images, qint64 before, qint64 bound)
    {
        ::settleInBoundedMemory(
            [&] {
                return std::all_of(images.begin(), images.end(), [](const std::unique_ptr<QObject> &image) {
                    const int status = image->property("status").toInt();
                    return status == kImageReady || status == kImageError;
                });
            },
            before, bound);
    }

private slots:
    void initTestCase()
    {
        // As the program does at its start.
        ImageFormats::boundDecoding();
        QVERIFY(_server.start());
        // The stand-in is the content server; a main server stands elsewhere.
        AppSettings::applyArguments({ QStringLiteral("--content-server"), _server.url(QStringLiteral("/")).toString(),
                                      QStringLiteral("--main-server"), QStringLiteral("https://main.test/") });
        _server.on(QStringLiteral("/logo.png"),
                   StandInServer::Reply { 200, { { "Content-Type", "image/png" } }, tinyPng() });
        StandInServer::Reply moved { 302,
                                     { { "Location", _server.url(QStringLiteral("/elsewhere.png")).toEncoded() } },
                                     {} };
        _server.on(QStringLiteral("/moved.png"), moved);
        _server.on(QStringLiteral("/elsewhere.png"),
                   StandInServer::Reply { 200, { { "Content-Type", "image/png" } }, tinyPng() });
        // A picture in SVG under a name and type that do not say so.
        _server.on(QStringLiteral("/drawn.png"),
                   StandInServer::Reply { 200,
                                          { { "Content-Type", "image/png" } },
                                          "\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
                                          "<rect width=\"4\" height=\"4\" fill=\"red\"/></svg>" });
    }

    void cleanupTestCase() { AppSettings::resetServerOverrides(); }

    void cleanup()
    {
        QmlNetworkAccessFactory::instance().setTimeLimit(NetworkRequest::defaultTimeout);
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::DefaultProxy));
        _server.clearRequests();
    }

    // An allowed address still loads, through the guarded access.
    void imageFromAnAllowedAddressLoads()
    {
        RootView view(&_window);
        auto image = imageIn(view.engine(), _server.url(QStringLiteral("/logo.png")));
        QVERIFY(image);
        QTRY_COMPARE(image->property("status").toInt(), kImageReady);
        QCOMPARE(image->property("sourceSize").toSize(), QSize(4, 4));
        QCOMPARE(_server.requests().size(), 1);
    }

    // The redirect's target is never asked for; the image fails.
    void redirectIsNotFollowed()
    {
        RootView view(&_window);
        auto image = imageIn(view.engine(), _server.url(QStringLiteral("/moved.png")));
        QVERIFY(image);
        QTRY_COMPARE(image->property("status").toInt(), kImageError);
        QCOMPARE(_server.requests().size(), 1);
        QCOMPARE(_server.requests().first().path, QStringLiteral("/moved.png"));
    }

    // An SVG answer is not read (the XML reader of this Qt has known faults).
    void svgAnswerIsRefused()
    {
        RootView view(&_window);
        auto image = imageIn(view.engine(), _server.url(QStringLiteral("/drawn.png")));
        QVERIFY(image);
        QTRY_COMPARE(image->property("status").toInt(), kImageError);
        QCOMPARE(_server.requests().size(), 1);
    }

    // Only the formats content uses are read (by their bytes, whatever the name and type say);
    // the readers of the others never see an answer.
    void onlyContentPictureFormatsAreRead_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("JPEG") << tinyPicture("JPEG") << kImageReady;
        QTest::newRow("GIF") << QByteArray::fromBase64("R0lGODlhAQABAIAAAP8AAAAAACH5BAAAAAAALAAAAAABAAEAAAICRAEAOw==")
                             << kImageReady;
        QTest::newRow("BMP") << tinyPicture("BMP") << kImageError;
        QTest::newRow("XPM") << tinyPicture("XPM") << kImageError;
        // A KTX texture's identifier, then nothing of use.
        QTest::newRow("KTX") << QByteArray("\xabKTX 11\xbb\r\n\x1a\n", 12) + QByteArray(64, '\0') << kImageError;
        QTest::newRow("empty") << QByteArray() << kImageError;
    }
    void onlyContentPictureFormatsAreRead()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        _server.on(QStringLiteral("/picture.png"),
                   StandInServer::Reply { 200, { { "Content-Type", "image/png" } }, body });
        RootView view(&_window);
        auto image = imageIn(view.engine(), _server.url(QStringLiteral("/picture.png")));
        QVERIFY(image);
        QTRY_VERIFY(image->property("status").toInt() == kImageReady
                    || image->property("status").toInt() == kImageError);
        QCOMPARE(image->property("status").toInt(), status);
        QCOMPARE(_server.requests().size(), 1);
    }

    // A "data:" address is not decoded: pictures come from the program or its servers.
    void dataAddressIsRefused()
    {
        RootView view(&_window);
        auto image = imageIn(view.engine(), QUrl(QStringLiteral("data:image/png;base64,") + tinyPng().toBase64()));
        QVERIFY(image);
        QTRY_COMPARE(image->property("status").toInt(), kImageError);
    }

    // Another host is refused before any connection, over https too; a logo the program hands its
    // views is reached.
    void onlyTheServersAndLogoHostsAreReached()
    {
        QCOMPARE(throughProxy(QUrl(QStringLiteral("https://pictures.test/x.png"))).size(), 0);
        QCOMPARE(throughProxy(QUrl(QStringLiteral("https://logos.test/a.png"))).size(), 0);
        QmlNetworkAccessFactory::allowPicture(QUrl(QStringLiteral("https://logos.test/a.png")));
        const QList<StandInServer::Request> logo = throughProxy(QUrl(QStringLiteral("https://logos.test/a.png")));
        QCOMPARE(logo.size(), 1);
        QCOMPARE(logo.first().method, QByteArray("CONNECT"));
        // The main server's host.
        QCOMPARE(throughProxy(QUrl(QStringLiteral("https://main.test/logo.png"))).size(), 1);
    }

    // A logo opens its own address to views and nothing else of its host: another path, query or
    // port stays refused before any connection.
    void aLogoOpensOnlyItsOwnAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("requests");
        QTest::newRow("the logo") << "https://logos.test/centre/b.png" << 1;
        QTest::newRow("the logo, written otherwise") << "https://LOGOS.test/centre/./b.png#top" << 1;
        QTest::newRow("another path") << "https://logos.test/centre/a.png" << 0;
        QTest::newRow("the folder") << "https://logos.test/centre/" << 0;
        QTest::newRow("another query") << "https://logos.test/centre/b.png?size=9" << 0;
        QTest::newRow("another port") << "https://logos.test:8443/centre/b.png" << 0;
    }
    void aLogoOpensOnlyItsOwnAddress()
    {
        QFETCH(QString, address);
        QFETCH(int, requests);
        QmlNetworkAccessFactory::allowPicture(QUrl(QStringLiteral("https://logos.test/centre/b.png")));
        QCOMPARE(throughProxy(QUrl(address)).size(), requests);
    }

    // Pictures of a host that hangs: ten of them take the connections Qt opens to one host (six)
    // and the rest wait. When their page goes, every request ends and the server sees each of its
    // connections closed, and no waiting picture is asked for after its page went; pictures left
    // shown end at the time limit (counted from the view's request), the waiting ones too.
    void hungPicturesEnd_data()
    {
        QTest::addColumn<bool>("answers");  // the headers come, then nothing; else nothing at all
        QTest::addColumn<bool>("pageGoes"); // else the pictures stay until their time limit
        QTest::addColumn<bool>("asked");    // the page goes: the pictures asked of the host go first
        QTest::addColumn<bool>("arrive");   // the rest of the answers arrives as the page goes
        QTest::newRow("no answer, the page goes") << false << true << true << false;
        QTest::newRow("headers only, the page goes") << true << true << true << false;
        QTest::newRow("no answer, the page goes, waiting ones first") << false << true << false << false;
        QTest::newRow("headers only, the answers arrive as the page goes") << true << true << true << true;
        QTest::newRow("no answer, time limit") << false << false << false << false;
        QTest::newRow("headers only, time limit") << true << false << false << false;
    }
    void hungPicturesEnd()
    {
        QFETCH(bool, answers);
        QFETCH(bool, pageGoes);
        QFETCH(bool, asked);
        QFETCH(bool, arrive);
        StandInServer hanging;
        QVERIFY(hanging.start());
        constexpr int kPictures = 10;
        constexpr int kConnections = 6;
        serveHungLogos(hanging, kPictures, answers);
        // The page stays far longer than the limit it is given; the pictures left shown end at it.
        QmlNetworkAccessFactory::instance().setTimeLimit(pageGoes ? std::chrono::hours(1)
                                                                  : std::chrono::milliseconds(500));
        RootView view(&_window);
        auto *gated = new GatedPicture;
        view.engine()->addImageProvider(QStringLiteral("gated"), gated);
        std::vector<std::unique_ptr<QObject>> images;
        for (int i = 0; i < kPictures; ++i) {
            images.push_back(imageIn(view.engine(), hanging.url(QStringLiteral("/logo%1.png").arg(i))));
            QVERIFY(images.back());
        }
        if (!pageGoes) {
            const auto allFailed = [&] {
                return std::all_of(images.begin(), images.end(), [](const std::unique_ptr<QObject> &image) {
                    return image->property("status").toInt() == kImageError;
                });
            };
            QTRY_VERIFY_WITH_TIMEOUT(allFailed(), 60000);
            QTRY_COMPARE_WITH_TIMEOUT(hanging.openConnections(), 0, 20000);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(hanging.requests().size(), kConnections, 20000);
        QCOMPARE(hanging.openConnections(), kConnections);
        const auto askedOfHost = [&] {
            QStringList paths;
            for (const StandInServer::Request &request : hanging.requests())
                if (request.path.startsWith(QLatin1String("/logo")))
                    paths.append(request.path);
            return paths;
        };
        const QStringList askedBefore = askedOfHost();
        // The page goes while the loader thread is busy: it learns of every gone picture at once.
        // The pictures whose requests run go first, the waiting ones after them (or the other way).
        std::stable_partition(images.begin(), images.end(), [&](const std::unique_ptr<QObject> &image) {
            return askedBefore.contains(image->property("source").toUrl().path()) == asked;
        });
        auto openGate = qScopeGuard([gated] { gated->gate.release(); });
        auto gate = imageIn(view.engine(), QUrl(QStringLiteral("image://gated/busy")), true);
        QVERIFY(gate);
        QVERIFY(gated->reached.tryAcquire(1, 20000));
        images.clear();
        if (arrive) {
            // The connections the gone pictures held free as their answers end, before the loader
            // thread has cut any of them.
            const qint64 sent = hanging.bytesSent();
            hanging.release(tinyPng().size());
            QTRY_VERIFY_WITH_TIMEOUT(hanging.bytesSent() >= sent + kConnections * tinyPng().size(), 20000);
        }
        openGate.dismiss();
        gated->gate.release();
        // A connection whose answer came stays for later requests, as for any picture shown.
        if (!arrive)
            QTRY_COMPARE_WITH_TIMEOUT(hanging.openConnections(), 0, 20000);
        // No request of a gone picture is sent later. A picture asked for afterwards on the same
        // host goes the same way through the same connections: once it has come, any such request
        // would have come before it.
        hanging.on(QStringLiteral("/after.png"),
                   StandInServer::Reply { 200, { { "Content-Type", "image/png" } }, tinyPng() });
        auto after = imageIn(view.engine(), hanging.url(QStringLiteral("/after.png")));
        QVERIFY(after);
        QTRY_VERIFY_WITH_TIMEOUT(after->property("status").toInt() != 2, 20000); // Image.Loading
        QCOMPARE(after->property("status").toInt(), kImageReady);
        QCOMPARE(askedOfHost(), askedBefore);
        if (!arrive)
            QTRY_VERIFY_WITH_TIMEOUT(hanging.openConnections() <= 1, 20000);
    }

    // A picture ends at its byte limit, whatever its answer announces and however it is framed:
    // refused at its headers when it announces more, as its bytes pass the limit when they do. A
    // picture of just the limit loads. Only the byte limit ends them (the time limit is far off),
    // and the process takes in no more than a picture's worth meanwhile.
    void aPictureEndsAtItsByteLimit_data()
    {
        QTest::addColumn<Framing>("framing");
        QTest::addColumn<qint64>("size"); // -1: without end
        QTest::addColumn<int>("status");
        constexpr qint64 limit = QmlNetworkAccessFactory::pictureLimit;
        QTest::newRow("announced 4 000 000 000 bytes, zeros sent")
            << Framing::Announced << qint64(4000000000) << kImageError;
        QTest::newRow("announced one byte past, nothing sent") << Framing::HeadersOnly << limit + 1 << kImageError;
        QTest::newRow("no length, without end") << Framing::NoLength << qint64(-1) << kImageError;
        QTest::newRow("chunked, without end") << Framing::Chunked << qint64(-1) << kImageError;
        QTest::newRow("no length, one byte past") << Framing::NoLength << limit + 1 << kImageError;
        QTest::newRow("chunked, one byte past") << Framing::Chunked << limit + 1 << kImageError;
        QTest::newRow("announced, just the limit") << Framing::Announced << limit << kImageReady;
        QTest::newRow("chunked, just the limit") << Framing::Chunked << limit << kImageReady;
    }
    void aPictureEndsAtItsByteLimit()
    {
        QFETCH(Framing, framing);
        QFETCH(qint64, size);
        QFETCH(int, status);
        _server.on(QStringLiteral("/large.png"), oversizedPicture(framing, size));
        QmlNetworkAccessFactory::instance().setTimeLimit(std::chrono::hours(1));
        RootView view(&_window);
        const qint64 before = residentBytes("VmRSS");
        QVERIFY(before > 0 && resetResidentPeak());
        std::vector<std::unique_ptr<QObject>> images;
        images.push_back(imageIn(view.engine(), _server.url(QStringLiteral("/large.png"))));
        QVERIFY(images.back());
        settleInBoundedMemory(images, before, kMemoryBound);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(images.back()->property("status").toInt(), status);
        QCOMPARE(_server.requests().size(), 1);
    }

    // Many pictures past the limit at once, from three hosts (six of each load at a time, the rest
    // wait), in each framing: every one ends, and the process's memory stays bounded meanwhile.
    void manyPicturesPastTheLimitEndInBoundedMemory()
    {
        constexpr int kHosts = 3;
        constexpr int kPicturesPerHost = 9;
        std::vector<std::unique_ptr<StandInServer>> hosts;
        QmlNetworkAccessFactory::instance().setTimeLimit(std::chrono::hours(1));
        RootView view(&_window);
        const qint64 before = residentBytes("VmRSS");
        QVERIFY(before > 0 && resetResidentPeak());
        std::vector<std::unique_ptr<QObject>> images;
        for (int h = 0; h < kHosts; ++h) {
            hosts.push_back(std::make_unique<StandInServer>());
            QVERIFY(hosts.back()->start());
            for (int i = 0; i < kPicturesPerHost; ++i) {
                const QString path = QStringLiteral("/logo%1.png").arg(i);
                const Framing framing = std::array { Framing::Announced, Framing::NoLength, Framing::Chunked }[i % 3];
                hosts.back()->on(path, oversizedPicture(framing, framing == Framing::Announced ? 4000000000 : -1));
                images.push_back(imageIn(view.engine(), hosts.back()->url(path)));
                QVERIFY(images.back());
            }
        }
        settleInBoundedMemory(images, before, kMemoryBound);
        if (QTest::currentTestFailed())
            return;
        for (const std::unique_ptr<QObject> &image : images)
            QCOMPARE(image->property("status").toInt(), kImageError);
        for (const std::unique_ptr<StandInServer> &host : hosts)
            QCOMPARE(host->requests().size(), kPicturesPerHost);
    }

    // An answer encoded for the transfer is refused at its headers, before any of its body, and its
    // connection closes: the request asks for the picture as it is, whose bytes are what the byte
    // limit counts, and Qt would decode an encoded one ahead of what the reply reads.
    void encodedAnswerIsRefusedAtItsHeaders_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<bool>("bodySent"); // else the headers and nothing after them
        QTest::newRow("gzip, nothing after the headers") << QByteArray("gzip") << false;
        QTest::newRow("deflate, nothing after the headers") << QByteArray("deflate") << false;
        QTest::newRow("gzip, a small picture") << QByteArray("gzip") << true;
    }
    void encodedAnswerIsRefusedAtItsHeaders()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(bool, bodySent);
        StandInServer host;
        QVERIFY(host.start());
        StandInServer::Reply reply { 200,
                                     { { "Content-Type", "image/png" }, { "Content-Encoding", encoding } },
                                     httpEncoded(tinyPng(), encoding) };
        reply.paced = !bodySent;
        host.on(QStringLiteral("/logo.png"), reply);
        // Only the refusal can end a picture whose body never comes.
        QmlNetworkAccessFactory::instance().setTimeLimit(std::chrono::hours(1));
        RootView view(&_window);
        auto image = imageIn(view.engine(), host.url(QStringLiteral("/logo.png")));
        QVERIFY(image);
        QTRY_VERIFY_WITH_TIMEOUT(image->property("status").toInt() != 2, 20000); // Image.Loading
        QCOMPARE(image->property("status").toInt(), kImageError);
        QCOMPARE(host.requests().size(), 1);
        QCOMPARE(host.requests().first().header("Accept-Encoding"), QByteArray("identity"));
        QTRY_COMPARE_WITH_TIMEOUT(host.openConnections(), 0, 20000);
    }

    // A picture whose header declares more pixels than a view draws is refused once it has come,
    // before a view decodes it, in each format, also at the small size a logo is drawn at (a
    // progressive JPEG read at a small size still takes memory for every pixel it declares); one
    // of as many pixels as the program admits loads.
    void pictureDeclaringMorePixelsIsRefused_data()
    {
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<QSize>("decodedAt"); // invalid: its own size
        QTest::addColumn<int>("status");
        const QSize large(5792, 5792);
        const QSize logo(70, 70);
        QTest::newRow("PNG of 5792 x 5792") << pngDeclaring(large) << QSize() << kImageError;
        QTest::newRow("PNG of 5792 x 5792 at 70 x 70") << pngDeclaring(large) << logo << kImageError;
        QTest::newRow("progressive JPEG of 5792 x 5792 at 70 x 70")
            << jpegDeclaring(large, true) << logo << kImageError;
        QTest::newRow("baseline JPEG of 5792 x 5792 at 70 x 70") << jpegDeclaring(large, false) << logo << kImageError;
        QTest::newRow("GIF of 5792 x 5792 at 70 x 70") << gifDeclaring(large) << logo << kImageError;
        QTest::newRow("PNG of 4097 x 4096 at 70 x 70") << pngDeclaring(QSize(4097, 4096)) << logo << kImageError;
        QTest::newRow("PNG of 4096 x 4096") << pngDeclaring(QSize(4096, 4096)) << QSize() << kImageReady;
        QTest::newRow("PNG of 4096 x 4096 at 70 x 70") << pngDeclaring(QSize(4096, 4096)) << logo << kImageReady;
    }
    void pictureDeclaringMorePixelsIsRefused()
    {
        QFETCH(QByteArray, picture);
        QFETCH(QSize, decodedAt);
        QFETCH(int, status);
        _server.on(QStringLiteral("/declared.png"),
                   StandInServer::Reply { 200, { { "Content-Type", "image/png" } }, picture });
        RootView view(&_window);
        auto image = imageIn(view.engine(), _server.url(QStringLiteral("/declared.png")), false, decodedAt);
        QVERIFY(image);
        QTRY_VERIFY_WITH_TIMEOUT(image->property("status").toInt() != 2, 20000); // Image.Loading
        QCOMPARE(image->property("status").toInt(), status);
    }

    // A file on the disk that declares more pixels than the program admits (one that a server sent
    // and nothing checked) is not decoded in a view at its own size, nor at a small size in a format
    // read whole first (GIF): the process's image readers refuse to allocate it.
    void pictureFileDeclaringMorePixelsIsNotDecoded_data()
    {
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<QSize>("decodedAt"); // invalid: its own size
        QTest::addColumn<int>("status");
        const QSize large(5792, 5792);
        QTest::newRow("PNG") << pngDeclaring(large) << QSize() << kImageError;
        QTest::newRow("progressive JPEG") << jpegDeclaring(large, true) << QSize() << kImageError;
        QTest::newRow("GIF at 70 x 70") << gifDeclaring(large) << QSize(70, 70) << kImageError;
        QTest::newRow("PNG of 4096 x 4096") << pngDeclaring(QSize(4096, 4096)) << QSize() << kImageReady;
    }
    void pictureFileDeclaringMorePixelsIsNotDecoded()
    {
        QFETCH(QByteArray, picture);
        QFETCH(QSize, decodedAt);
        QFETCH(int, status);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile file(folder.filePath(QStringLiteral("custom_logo.jpg")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(picture);
        file.close();
        RootView view(&_window);
        auto image = imageIn(view.engine(), QUrl::fromLocalFile(file.fileName()), false, decodedAt);
        QVERIFY(image);
        QTRY_VERIFY_WITH_TIMEOUT(image->property("status").toInt() != 2, 20000); // Image.Loading
        QCOMPARE(image->property("status").toInt(), status);
    }

    // Pictures held back while their host is busy are not held up for longer: one waits for a
    // picture of its own host to go, and takes its turn then; a picture of another host (another
    // port of the same address) does not wait at all.
    void waitingPictureTakesItsTurn_data()
    {
        QTest::addColumn<bool>("otherHost");
        QTest::newRow("a shown picture of its host goes") << false;
        QTest::newRow("another host") << true;
    }
    void waitingPictureTakesItsTurn()
    {
        QFETCH(bool, otherHost);
        StandInServer hanging;
        QVERIFY(hanging.start());
        constexpr int kConnections = 6;
        serveHungLogos(hanging, kConnections + 1);
        RootView view(&_window);
        std::vector<std::unique_ptr<QObject>> images;
        for (int i = 0; i <= kConnections; ++i) {
            images.push_back(imageIn(view.engine(), hanging.url(QStringLiteral("/logo%1.png").arg(i))));
            QVERIFY(images.back());
        }
        QTRY_COMPARE_WITH_TIMEOUT(hanging.requests().size(), kConnections, 20000);
        if (otherHost) {
            auto other = imageIn(view.engine(), _server.url(QStringLiteral("/logo.png")));
            QVERIFY(other);
            QTRY_VERIFY_WITH_TIMEOUT(other->property("status").toInt() != 2, 20000); // Image.Loading
            QCOMPARE(other->property("status").toInt(), kImageReady);
            QCOMPARE(hanging.requests().size(), kConnections);
            return;
        }
        QStringList asked;
        for (const StandInServer::Request &request : hanging.requests())
            asked.append(request.path);
        const auto shown = std::find_if(images.begin(), images.end(), [&](const std::unique_ptr<QObject> &image) {
            return asked.contains(image->property("source").toUrl().path());
        });
        const auto waiting = std::find_if(images.begin(), images.end(), [&](const std::unique_ptr<QObject> &image) {
            return !asked.contains(image->property("source").toUrl().path());
        });
        QVERIFY(shown != images.end() && waiting != images.end());
        const QString waitingPath = (*waiting)->property("source").toUrl().path();
        shown->reset();
        QTRY_COMPARE_WITH_TIMEOUT(hanging.requests().size(), kConnections + 1, 20000);
        QCOMPARE(hanging.requests().last().path, waitingPath);
    }

    // A view that goes while its pictures load (the program quits on a page of logos) takes their
    // requests with it, the running ones and the waiting one.
    void viewGoesWhilePicturesLoad()
    {
        StandInServer hanging;
        QVERIFY(hanging.start());
        constexpr int kConnections = 6;
        serveHungLogos(hanging, kConnections + 1);
        auto view = std::make_unique<RootView>(&_window);
        std::vector<std::unique_ptr<QObject>> images;
        for (int i = 0; i <= kConnections; ++i) {
            images.push_back(imageIn(view->engine(), hanging.url(QStringLiteral("/logo%1.png").arg(i))));
            QVERIFY(images.back());
        }
        QTRY_COMPARE_WITH_TIMEOUT(hanging.requests().size(), kConnections, 20000);
        view.reset();
        QTRY_COMPARE_WITH_TIMEOUT(hanging.openConnections(), 0, 20000);
        QCOMPARE(hanging.requests().size(), kConnections);
    }

    // The program's own pictures load in the guarded engine: a file of its data folder (assets,
    // content pictures, a downloaded logo), its resources and its image providers (formulas,
    // content pictures). None of them reaches a server.
    void programsOwnPicturesLoad_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("data folder") << QStringLiteral("file");
        QTest::newRow("resources") << QStringLiteral("qrc");
        QTest::newRow("image provider") << QStringLiteral("image");
    }
    void programsOwnPicturesLoad()
    {
        QFETCH(QString, kind);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile file(folder.filePath(QStringLiteral("picture.png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(tinyPng());
        file.close();
        // A picture among the resources Qt itself carries.
        const QString resource =
            QStringLiteral(":/qt-project.org/styles/commonstyle/images/standardbutton-apply-16.png");
        QVERIFY(QFile::exists(resource));
        RootView view(&_window);
        view.engine()->addImageProvider(QStringLiteral("drawn"), new DrawnPictures);
        const QUrl source = kind == QLatin1String("file") ? QUrl::fromLocalFile(file.fileName())
            : kind == QLatin1String("qrc")                ? QUrl(QStringLiteral("qrc") + resource)
                                                          : QUrl(QStringLiteral("image://drawn/red"));
        auto image = imageIn(view.engine(), source);
        QVERIFY(image);
        QTRY_VERIFY(image->property("status").toInt() != 2); // Image.Loading
        QCOMPARE(image->property("status").toInt(), kImageReady);
        QCOMPARE(_server.requests().size(), 0);
    }

    // A plain-http address off this machine is refused before any connection: a stand-in proxy on
    // 127.0.0.1 (through which every connection would go) sees no request.
    void plainHttpOffThisMachineIsRefused()
    {
        StandInServer proxy;
        QVERIFY(proxy.start());
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy.port()));
        RootView view(&_window);
        auto image = imageIn(view.engine(), QUrl(QStringLiteral("http://192.0.2.7/logo.png")));
        QVERIFY(image);
        QTRY_COMPARE(image->property("status").toInt(), kImageError);
        QCOMPARE(proxy.requests().size(), 0);
    }
};

BP_TEST_GUI_MAIN(TestQmlNetworkAccess)
#include "test_qml_network_access.moc"
