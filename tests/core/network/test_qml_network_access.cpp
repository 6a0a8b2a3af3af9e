#include "png_bytes.h"
#include "stand_in_server.h"
#include "core/init/root_view.h"
#include "test_registry.h"

#include <QBuffer>
#include <QImage>
#include <QNetworkProxy>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace {

QByteArray tinyPng()
{
    return pngBytes(QSize(4, 4), Qt::red);
}

// An Image made in the view's engine with the given source; null with a failure when it cannot be
// made.
std::unique_ptr<QObject> imageIn(QQmlEngine *engine, const QUrl &source)
{
    QQmlComponent component(engine);
    component.setData("import QtQuick\nImage { cache: false }", QUrl());
    std::unique_ptr<QObject> image(component.create());
    if (!image) {
        qWarning().noquote() << component.errorString();
        return {};
    }
    image->setProperty("source", source);
    return image;
}

// Image.status values.
constexpr int kImageReady = 1;
constexpr int kImageError = 3;

}

// What a view's image may reach: the program's own addresses, without redirects.
class TestQmlNetworkAccess : public QObject
{
    Q_OBJECT

    QQuickWindow _window;
    StandInServer _server;

private slots:
    void initTestCase()
    {
        QVERIFY(_server.start());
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

    void cleanup()
    {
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
