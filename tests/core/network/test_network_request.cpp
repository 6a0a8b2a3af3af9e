#include "await_task.h"
#include "fake_time.h"
#include "stand_in_server.h"
#include "core/network/network_request.h"
#include "core_waits.h"
#include "core/init/app_settings.h"
#include "core/partners/partner_params.h"
#include "log_capture.h"
#include "model/json/json_fields.h"
#include "nested_json.h"
#include "test_registry.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <qcoro/qcorotask.h>

using namespace std::chrono_literals;

namespace {

// What one request reported through its callbacks.
struct Trace
{
    QList<bool> loading;
    QStringList fails;
    QList<Json> callbacks;
    QList<Json> handled;
    QStringList order;
};

std::function<void(bool)> loadingInto(Trace &trace)
{
    return [&trace](bool loading) {
        trace.loading.append(loading);
        trace.order.append(loading ? QStringLiteral("loading:true") : QStringLiteral("loading:false"));
    };
}

std::function<void(const QString &)> failInto(Trace &trace)
{
    return [&trace](const QString &text) {
        trace.fails.append(text);
        trace.order.append(QStringLiteral("fail"));
    };
}

std::function<void(const BaseResponse<Json> &)> callbackInto(Trace &trace)
{
    return [&trace](const BaseResponse<Json> &response) {
        trace.callbacks.append(response.data.value_or(Json(nullptr)));
        trace.order.append(QStringLiteral("callback"));
    };
}

std::function<void(const Json &)> handlerInto(Trace &trace)
{
    return [&trace](const Json &value) {
        trace.handled.append(value);
        trace.order.append(QStringLiteral("handler"));
    };
}

// A port on 127.0.0.1 where nothing listens.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// A TLS listener on 127.0.0.1 with a certificate made for this test and signed by nobody.
class SelfSignedServer : public QTcpServer
{
public:
    QSslCertificate certificate;
    QSslKey key;
    QByteArray received;
    bool encrypted = false;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        socket->setLocalCertificate(certificate);
        socket->setPrivateKey(key);
        connect(socket, &QSslSocket::encrypted, this, [this] { encrypted = true; });
        connect(socket, &QSslSocket::readyRead, this, [this, socket] { received += socket->readAll(); });
        socket->startServerEncryption();
    }
};

}

class TestNetworkRequest : public QObject
{
    Q_OBJECT

    StandInServer _server;

private slots:
    void initTestCase()
    {
        PartnerParams::_partner = QStringLiteral("brightpath");
        QCOMPARE(PartnerParams::instance().partnerCode(), QStringLiteral("brightpath"));
        QVERIFY(_server.start());
    }

    void init() { _server.clearRequests(); }

    void failureMatrix_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("mode"); // reply, slow, drop, refused
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("withCallback");
        QTest::addColumn<bool>("withHandler");
        QTest::addColumn<QStringList>("fails");
        QTest::addColumn<int>("callbacks");
        QTest::addColumn<int>("handled");
        QTest::addColumn<QByteArray>("result");

        const QByteArray json = "application/json";
        const QByteArray html = "text/html; charset=utf-8";
        const QString conn = NetworkRequest::connectionText;
        const QString late = NetworkRequest::timedOutText;
        const QByteArray okBody = R"({"success":true,"message":"done","data":{"id":7}})";
        const QByteArray refusedBody = R"({"success":false,"message":"Not allowed"})";
        const QByteArray htmlPage = "<html><body><h1>502 Bad Gateway</h1></body></html>";

        // POST
        QTest::newRow("post 200 object") << "POST"
                                         << "reply" << 200 << json << okBody << true << false << QStringList() << 1 << 0
                                         << okBody;
        QTest::newRow("post 200 success false") << "POST"
                                                << "reply" << 200 << json << refusedBody << true << false
                                                << QStringList { "Not allowed" } << 0 << 0 << refusedBody;
        QTest::newRow("post 200 array with callback") << "POST"
                                                      << "reply" << 200 << json << QByteArray("[1,2]") << true << false
                                                      << QStringList { conn } << 0 << 0 << QByteArray("{}");
        QTest::newRow("post 200 array with handler") << "POST"
                                                     << "reply" << 200 << json << QByteArray("[1,2]") << false << true
                                                     << QStringList() << 0 << 1 << QByteArray("[1,2]");
        QTest::newRow("post 200 array, handler and callback")
            << "POST"
            << "reply" << 200 << json << QByteArray("[1,2]") << true << true << QStringList { conn } << 0 << 1
            << QByteArray("{}");
        QTest::newRow("post 200 not json") << "POST"
                                           << "reply" << 200 << json << QByteArray("OK") << true << false
                                           << QStringList { conn } << 0 << 0 << QByteArray("{}");
        QTest::newRow("post 201 without callback")
            << "POST"
            << "reply" << 201 << json << refusedBody << false << false << QStringList() << 0 << 0 << refusedBody;
        QTest::newRow("post 422 message")
            << "POST"
            << "reply" << 422 << json << QByteArray(R"({"message":"The phone is invalid."})") << true << false
            << QStringList { "The phone is invalid." } << 0 << 0 << QByteArray("{}");
        QTest::newRow("post 500 no message")
            << "POST"
            << "reply" << 500 << json << QByteArray(R"({"error":"boom"})") << true << false
            << QStringList { R"({"error":"boom"})" } << 0 << 0 << QByteArray("{}");
        QTest::newRow("post 500 null message")
            << "POST"
            << "reply" << 500 << json << QByteArray(R"({"message":null})") << true << false
            << QStringList { R"({"message":null})" } << 0 << 0 << QByteArray("{}");
        QTest::newRow("post 500 json null") << "POST"
                                            << "reply" << 500 << json << QByteArray("null") << true << false
                                            << QStringList { "null" } << 0 << 0 << QByteArray("{}");
        QTest::newRow("post 500 numeric message") << "POST"
                                                  << "reply" << 500 << json << QByteArray(R"({"message":12})") << true
                                                  << false << QStringList { conn } << 0 << 0 << QByteArray("{}");
        QTest::newRow("post 500 array") << "POST"
                                        << "reply" << 500 << json << QByteArray(R"(["x"])") << true << false
                                        << QStringList { conn } << 0 << 0 << QByteArray("{}");
        const QByteArray longObject = "{\"error\":\"" + QByteArray(5000, 'x') + "\"}";
        const QByteArray longMessage = "{\"message\":\"" + QByteArray(5000, 'x') + "\"}";
        QTest::newRow("post 500 long answer without message") << "POST"
                                                              << "reply" << 500 << json << longObject << true << false
                                                              << QStringList { conn } << 0 << 0 << QByteArray("{}");
        QTest::newRow("post 422 long message") << "POST"
                                               << "reply" << 422 << json << longMessage << true << false
                                               << QStringList { conn } << 0 << 0 << QByteArray("{}");
        QTest::newRow("get 422 long message") << "GET"
                                              << "reply" << 422 << json << longMessage << true << false
                                              << QStringList { conn } << 0 << 0 << QByteArray("null");
        QTest::newRow("post 502 html") << "POST"
                                       << "reply" << 502 << html << htmlPage << true << false << QStringList { conn }
                                       << 0 << 0 << QByteArray("{}");
        QTest::newRow("post too slow") << "POST"
                                       << "slow" << 200 << json << okBody << true << false << QStringList { late } << 0
                                       << 0 << QByteArray("{}");
        QTest::newRow("post dropped") << "POST"
                                      << "drop" << 200 << json << okBody << true << false << QStringList { conn } << 0
                                      << 0 << QByteArray("{}");
        QTest::newRow("post refused") << "POST"
                                      << "refused" << 0 << json << QByteArray() << true << false << QStringList { conn }
                                      << 0 << 0 << QByteArray("{}");

        // GET
        QTest::newRow("get 200 object") << "GET"
                                        << "reply" << 200 << json << okBody << true << false << QStringList() << 1 << 0
                                        << okBody;
        QTest::newRow("get 200 success false") << "GET"
                                               << "reply" << 200 << json << refusedBody << true << false
                                               << QStringList { "Not allowed" } << 0 << 0 << QByteArray("null");
        QTest::newRow("get 200 array with callback") << "GET"
                                                     << "reply" << 200 << json << QByteArray("[1,2]") << true << false
                                                     << QStringList { conn } << 0 << 0 << QByteArray("null");
        QTest::newRow("get 200 array with handler") << "GET"
                                                    << "reply" << 200 << json << QByteArray("[1,2]") << false << true
                                                    << QStringList() << 0 << 1 << QByteArray("[1,2]");
        QTest::newRow("get 200 handler wins over callback")
            << "GET"
            << "reply" << 200 << json << refusedBody << true << true << QStringList() << 0 << 1 << refusedBody;
        QTest::newRow("get 200 not json") << "GET"
                                          << "reply" << 200 << json << QByteArray("<html></html>") << true << false
                                          << QStringList { conn } << 0 << 0 << QByteArray("null");
        QTest::newRow("get 422 message") << "GET"
                                         << "reply" << 422 << json << QByteArray(R"({"message":"Unknown event."})")
                                         << true << false << QStringList { "Unknown event." } << 0 << 0
                                         << QByteArray("null");
        QTest::newRow("get 500 no message") << "GET"
                                            << "reply" << 500 << json << QByteArray(R"({"error":"boom"})") << true
                                            << false << QStringList { conn } << 0 << 0 << QByteArray("null");
        QTest::newRow("get 404 html") << "GET"
                                      << "reply" << 404 << html << htmlPage << true << false << QStringList { conn }
                                      << 0 << 0 << QByteArray("null");
        QTest::newRow("get too slow") << "GET"
                                      << "slow" << 200 << json << okBody << true << false << QStringList { late } << 0
                                      << 0 << QByteArray("null");
        QTest::newRow("get dropped") << "GET"
                                     << "drop" << 200 << json << okBody << true << false << QStringList { conn } << 0
                                     << 0 << QByteArray("null");
        QTest::newRow("get refused") << "GET"
                                     << "refused" << 0 << json << QByteArray() << true << false << QStringList { conn }
                                     << 0 << 0 << QByteArray("null");
    }

    void failureMatrix()
    {
        QFETCH(QString, method);
        QFETCH(QString, mode);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, withCallback);
        QFETCH(bool, withHandler);
        QFETCH(QStringList, fails);
        QFETCH(int, callbacks);
        QFETCH(int, handled);
        QFETCH(QByteArray, result);

        StandInServer::Reply reply;
        reply.status = status;
        reply.body = body;
        reply.headers.append(qMakePair(QByteArray("Content-Type"), contentType));
        reply.delayMs = mode == QLatin1String("slow") ? 3000 : 0;
        reply.drop = mode == QLatin1String("drop");
        _server.on(QStringLiteral("/api/probe"), reply);
        const QString url = mode == QLatin1String("refused")
            ? QStringLiteral("http://127.0.0.1:%1/api/probe").arg(closedPort())
            : _server.url(QStringLiteral("/api/probe")).toString();

        Trace trace;
        const auto callback = withCallback ? callbackInto(trace) : NetworkRequest::Callback<Json>();
        const auto handler = withHandler ? handlerInto(trace) : NetworkRequest::ResponseHandler();
        const auto limit = mode == QLatin1String("slow") ? 300ms : NetworkRequest::defaultTimeout;
        const Json answer = method == QLatin1String("POST")
            ? awaitTask(NetworkRequest::post<Json>(url, Json::object(), loadingInto(trace), failInto(trace), callback,
                                                   handler, limit))
            : awaitTask(NetworkRequest::get<Json>(url, loadingInto(trace), failInto(trace), callback, handler, limit));

        QCOMPARE(trace.fails, fails);
        QCOMPARE(trace.callbacks.size(), callbacks);
        QCOMPARE(trace.handled.size(), handled);
        QCOMPARE(trace.loading, (QList<bool> { true, false }));
        QCOMPARE(trace.order.last(), QStringLiteral("loading:false"));
        QCOMPARE(jsonText(answer), result);
        if (mode != QLatin1String("refused")) {
            // A dropped connection may be tried once more by the network layer itself.
            QVERIFY(_server.requests().size() == 1
                    || (mode == QLatin1String("drop") && _server.requests().size() == 2));
            const auto &seen = _server.requests().first();
            QCOMPARE(seen.method, method.toLatin1());
            QCOMPARE(seen.header("Accept"), QByteArray("application/json"));
            QCOMPARE(seen.header("Content-Type"), QByteArray("application/json"));
            QCOMPARE(seen.body.isEmpty(), method == QLatin1String("GET"));
        }
    }

    // A redirect is never followed: no second request, no answer taken from elsewhere, the
    // connection sentence, and a warning that names the target.
    void redirectsAreFailures_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("location"); // "" for the other stand-in's address
        for (const char *method : { "POST", "GET" }) {
            for (const int status : { 301, 302, 303, 307, 308 }) {
                QTest::addRow("%s %d to a path", method, status) << method << status << "/api/elsewhere";
                QTest::addRow("%s %d to another server", method, status) << method << status << "";
            }
        }
    }

    void redirectsAreFailures()
    {
        QFETCH(QString, method);
        QFETCH(int, status);
        QFETCH(QString, location);

        StandInServer elsewhere;
        QVERIFY(elsewhere.start());
        const QByteArray okBody = R"({"success":true,"message":"done","data":{"id":7}})";
        elsewhere.on(QStringLiteral("/api/taken"), StandInServer::Reply::json(okBody));
        _server.on(QStringLiteral("/api/elsewhere"), StandInServer::Reply::json(okBody));
        const QString target = location.isEmpty() ? elsewhere.url(QStringLiteral("/api/taken")).toString() : location;
        StandInServer::Reply redirect = StandInServer::Reply::json(R"({"success":true,"message":"moved"})", status);
        redirect.headers.append(qMakePair(QByteArray("Location"), target.toUtf8()));
        _server.on(QStringLiteral("/api/moved"), redirect);

        const QString shownTarget = location.isEmpty() ? elsewhere.url(QStringLiteral("/api/taken")).toString()
                                                       : _server.url(location).toString();
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("answered %1 redirecting to %2")
                                                    .arg(status)
                                                    .arg(QRegularExpression::escape(shownTarget))));
        Trace trace;
        const QString url = _server.url(QStringLiteral("/api/moved")).toString();
        Json params = Json::object();
        params["phone"] = "08012345678";
        const Json answer = method == QLatin1String("POST")
            ? awaitTask(NetworkRequest::post<Json>(url, params, loadingInto(trace), failInto(trace),
                                                   callbackInto(trace), handlerInto(trace)))
            : awaitTask(NetworkRequest::get<Json>(url, loadingInto(trace), failInto(trace), callbackInto(trace),
                                                  handlerInto(trace)));

        QCOMPARE(trace.fails, QStringList { NetworkRequest::connectionText });
        QCOMPARE(trace.callbacks.size(), 0);
        QCOMPARE(trace.handled.size(), 0);
        QCOMPARE(trace.loading, (QList<bool> { true, false }));
        QCOMPARE(jsonText(answer), method == QLatin1String("POST") ? QByteArray("{}") : QByteArray("null"));
        QCOMPARE(_server.requests().size(), 1);
        QCOMPARE(_server.requests().first().path, QStringLiteral("/api/moved"));
        QCOMPARE(elsewhere.requests().size(), 0);
    }

    void callbackReceivesTheEnvelope()
    {
        _server.on(QStringLiteral("/api/ok"), StandInServer::Reply::json(R"({"success":true})"));
        std::optional<BaseResponse<JsonObject>> seen;
        QStringList fails;
        awaitTask(NetworkRequest::post<JsonObject>(
            _server.url(QStringLiteral("/api/ok")).toString(), Json::object(), [](bool) {},
            [&fails](const QString &text) { fails << text; },
            [&seen](const BaseResponse<JsonObject> &response) { seen = response; }));
        QVERIFY(fails.isEmpty());
        QVERIFY(seen);
        QVERIFY(seen->success);
        QCOMPARE(seen->message, QString());
        QVERIFY(!seen->data);
    }

    // The awaited form gives the envelope, or the same sentence the failure callback would get.
    void awaitedResult_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        QTest::addColumn<qint64>("data");
        QTest::newRow("POST success") << "POST" << 200 << QByteArray(R"({"success":true,"data":7})") << true
                                      << QString() << qint64(7);
        QTest::newRow("GET success") << "GET" << 200 << QByteArray(R"({"success":true,"data":8})") << true << QString()
                                     << qint64(8);
        QTest::newRow("server says no") << "POST" << 200 << QByteArray(R"({"success":false,"message":"No such code"})")
                                        << false << QStringLiteral("No such code") << qint64(0);
        QTest::newRow("data of the wrong kind") << "POST" << 200 << QByteArray(R"({"success":true,"data":"seven"})")
                                                << false << NetworkRequest::connectionText << qint64(0);
        QTest::newRow("server error") << "GET" << 500 << QByteArray(R"({"message":"boom"})") << false << QString()
                                      << qint64(0);
    }

    void awaitedResult()
    {
        QFETCH(QString, method);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        QFETCH(qint64, data);
        _server.on(QStringLiteral("/api/typed"), StandInServer::Reply::json(body, status));
        const QString url = _server.url(QStringLiteral("/api/typed")).toString();
        const ServerResult<qint64> result = method == QLatin1String("POST")
            ? awaitTask(NetworkRequest::postFor<qint64>(url, Json::object()))
            : awaitTask(NetworkRequest::getFor<qint64>(url));
        QCOMPARE(result.ok(), ok);
        if (ok) {
            QVERIFY(result.error.isEmpty());
            QCOMPARE(result.response->data.value_or(-1), data);
        } else {
            QVERIFY(!result.error.isEmpty());
            if (!error.isEmpty())
                QCOMPARE(result.error, error);
        }
    }

    // The awaited form without the envelope gives the answer of a success status as it came, or
    // the sentence; the status of any answer, and its own byte limit.
    void awaitedPlainAnswer_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qint64>("maxBytes");   // 0: the usual limit
        QTest::addColumn<QByteArray>("answer"); // empty: none
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("seenStatus"); // 0: no answer was taken
        QTest::newRow("GET bare list") << "GET" << 200 << QByteArray("[1,2]") << qint64(0) << QByteArray("[1,2]")
                                       << QString() << 200;
        QTest::newRow("POST envelope that says no, as it came")
            << "POST" << 200 << QByteArray(R"({"success":false,"message":"No"})") << qint64(0)
            << QByteArray(R"({"success":false,"message":"No"})") << QString() << 200;
        QTest::newRow("GET refused with a message")
            << "GET" << 422 << QByteArray(R"({"message":"Unknown event."})") << qint64(0) << QByteArray()
            << QStringLiteral("Unknown event.") << 422;
        QTest::newRow("POST not JSON") << "POST" << 200 << QByteArray("OK") << qint64(0) << QByteArray()
                                       << NetworkRequest::connectionText << 200;
        QTest::newRow("GET over its own limit") << "GET" << 200 << QByteArray("[1,2,3,4,5,6,7,8,9]") << qint64(8)
                                                << QByteArray() << NetworkRequest::tooLargeText << 0;
    }

    void awaitedPlainAnswer()
    {
        QFETCH(QString, method);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(qint64, maxBytes);
        QFETCH(QByteArray, answer);
        QFETCH(QString, error);
        QFETCH(int, seenStatus);
        _server.on(QStringLiteral("/api/plain"), StandInServer::Reply::json(body, status));
        const QString url = _server.url(QStringLiteral("/api/plain")).toString();
        const std::optional<qint64> limit = maxBytes > 0 ? std::optional<qint64>(maxBytes) : std::nullopt;
        const ServerResult<PlainAnswer> result = method == QLatin1String("POST")
            ? awaitTask(NetworkRequest::postFor<PlainAnswer>(url, Json::object(), NetworkRequest::defaultTimeout,
                                                             nullptr, limit))
            : awaitTask(NetworkRequest::getFor<PlainAnswer>(url, NetworkRequest::defaultTimeout, nullptr, limit));
        QCOMPARE(result.ok(), !answer.isEmpty());
        QCOMPARE(result.answer ? jsonText(*result.answer) : QByteArray(), answer);
        QCOMPARE(result.error, error);
        QCOMPARE(result.status, seenStatus);
    }

    void postCallsTheHandlerBeforeTheCallback()
    {
        _server.on(QStringLiteral("/api/both"), StandInServer::Reply::json(R"({"success":true,"data":1})"));
        Trace trace;
        awaitTask(NetworkRequest::post<Json>(_server.url(QStringLiteral("/api/both")).toString(), Json::object(),
                                             loadingInto(trace), failInto(trace), callbackInto(trace),
                                             handlerInto(trace)));
        QCOMPARE(trace.order, (QStringList { "loading:true", "handler", "callback", "loading:false" }));
    }

    void postBodyBytes_data()
    {
        QTest::addColumn<QByteArray>("params");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("no parameters") << QByteArray("{}")
                                       << QByteArray(R"({"partner":"brightpath","app_version":"2027"})");
        QTest::newRow("null parameters") << QByteArray("null")
                                         << QByteArray(R"({"partner":"brightpath","app_version":"2027"})");
        QTest::newRow("caller order kept")
            << QByteArray(R"({"zeta":1,"alpha":"a","mid":[1.5,true,null]})")
            << QByteArray(
                   R"({"zeta":1,"alpha":"a","mid":[1.5,true,null],"partner":"brightpath","app_version":"2027"})");
        QTest::newRow("caller partner replaced in place")
            << QByteArray(R"({"partner":"other","name":"Ada"})")
            << QByteArray(R"({"partner":"brightpath","name":"Ada","app_version":"2027"})");
        QTest::newRow("caller app_version replaced in place")
            << QByteArray(R"({"app_version":"1","x":2})")
            << QByteArray(R"({"app_version":"2027","x":2,"partner":"brightpath"})");
        QTest::newRow("non-ASCII text as UTF-8")
            << QByteArray("{\"name\":\"Ad\xC3\xA1\xC3\xA8ze\"}")
            << QByteArray("{\"name\":\"Ad\xC3\xA1\xC3\xA8ze\",\"partner\":\"brightpath\",\"app_version\":\"2027\"}");
    }

    void postBodyBytes()
    {
        QFETCH(QByteArray, params);
        QFETCH(QByteArray, sent);
        _server.on(QStringLiteral("/api/body"), StandInServer::Reply::json(R"({"success":true})"));
        awaitTask(NetworkRequest::post<Json>(
            _server.url(QStringLiteral("/api/body")).toString(), parseJson(params), [](bool) {},
            [](const QString &) {}));
        QCOMPARE(_server.requests().size(), 1);
        QCOMPARE(_server.requests().first().body, sent);
    }

    void decodesByCharset_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("decodable");
        QTest::addColumn<QString>("text");
        QTest::newRow("json without charset is UTF-8")
            << QByteArray("application/json") << QByteArray("\"caf\xC3\xA9\"") << true << QString::fromUtf8("\"café\"");
        QTest::newRow("other type without charset is Latin-1")
            << QByteArray("text/plain") << QByteArray("caf\xC3\xA9") << true << QString::fromUtf8("cafÃ©");
        QTest::newRow("no content type is Latin-1")
            << QByteArray() << QByteArray("caf\xE9") << true << QString::fromUtf8("café");
        QTest::newRow("named latin-1") << QByteArray("application/json; charset=ISO-8859-1") << QByteArray("caf\xE9")
                                       << true << QString::fromUtf8("café");
        QTest::newRow("quoted utf-8 on text/html") << QByteArray("text/html; charset=\"utf-8\"")
                                                   << QByteArray("caf\xC3\xA9") << true << QString::fromUtf8("café");
        QTest::newRow("us-ascii") << QByteArray("application/json;charset=us-ascii") << QByteArray("{}") << true
                                  << QStringLiteral("{}");
        QTest::newRow("unknown charset") << QByteArray("application/json; charset=x-unknown-9") << QByteArray("{}")
                                         << false << QString();
    }

    void decodesByCharset()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, decodable);
        QFETCH(QString, text);
        const auto decoded = NetworkRequest::decodeBody(contentType, bytes);
        QCOMPARE(decoded.has_value(), decodable);
        if (decodable)
            QCOMPARE(*decoded, text);
    }

    void failureMessageFollowsTheAnswersCharset()
    {
        StandInServer::Reply reply;
        reply.status = 422;
        reply.body = "{\"message\":\"Caf\xE9 closed\"}";
        reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=iso-8859-1")));
        _server.on(QStringLiteral("/api/latin"), reply);
        Trace trace;
        awaitTask(NetworkRequest::post<Json>(_server.url(QStringLiteral("/api/latin")).toString(), Json::object(),
                                             loadingInto(trace), failInto(trace), callbackInto(trace)));
        QCOMPARE(trace.fails, QStringList { QString::fromUtf8("Café closed") });
    }

    void throwingCallbackGivesTheConnectionSentence()
    {
        _server.on(QStringLiteral("/api/ok"), StandInServer::Reply::json(R"({"success":true,"data":{}})"));
        Trace trace;
        const Json answer = awaitTask(NetworkRequest::post<Json>(
            _server.url(QStringLiteral("/api/ok")).toString(), Json::object(), loadingInto(trace), failInto(trace),
            [](const BaseResponse<Json> &) { throw std::runtime_error("view gone"); }));
        QCOMPARE(trace.fails, QStringList { NetworkRequest::connectionText });
        QCOMPARE(trace.loading, (QList<bool> { true, false }));
        QCOMPARE(jsonText(answer), QByteArray("{}"));
    }

    void throwingFailCallbackReachesTheCallerAfterTheLoadingFlag()
    {
        _server.on(QStringLiteral("/api/bad"), StandInServer::Reply::json(R"({"message":"no"})", 400));
        Trace trace;
        bool thrown = false;
        try {
            awaitTask(NetworkRequest::post<Json>(_server.url(QStringLiteral("/api/bad")).toString(), Json::object(),
                                                 loadingInto(trace), [&trace](const QString &text) {
                                                     trace.fails << text;
                                                     throw std::runtime_error("snack bar failed");
                                                 }));
        } catch (const std::runtime_error &) {
            thrown = true;
        }
        QVERIFY(thrown);
        // The server's message first, then the connection sentence for the failure it raised.
        QCOMPARE(trace.fails, (QStringList { "no", NetworkRequest::connectionText }));
        QCOMPARE(trace.loading, (QList<bool> { true, false }));
    }

    // The time limit holds for the whole exchange: a server that answers nothing, and one that
    // trickles its answer a byte at a time without ever stalling, end at the same 30 s.
    void defaultTimeLimitIsThirtySeconds_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("trickling");
        for (const char *method : { "POST", "GET" }) {
            QTest::addRow("%s, silent", method) << method << false;
            QTest::addRow("%s, trickling", method) << method << true;
        }
    }

    void defaultTimeLimitIsThirtySeconds()
    {
        QFETCH(QString, method);
        QFETCH(bool, trickling);
        FakeTimerFactory timers;
        StandInServer::Reply slow =
            StandInServer::Reply::json(QByteArray("{\"success\":true,\"data\":\"") + QByteArray(4000, 'x') + "\"}");
        if (trickling)
            slow.trickleMs = 10;
        else
            slow.delayMs = 5000;
        _server.on(QStringLiteral("/api/slow"), slow);
        _server.clearBytesSent();
        Trace trace;
        const QString url = _server.url(QStringLiteral("/api/slow")).toString();
        QCoro::Task<Json> task = method == QLatin1String("POST")
            ? NetworkRequest::post<Json>(url, Json::object(), loadingInto(trace), failInto(trace), callbackInto(trace))
            : NetworkRequest::get<Json>(url, loadingInto(trace), failInto(trace), callbackInto(trace));
        QTRY_COMPARE(_server.requests().size(), 1);
        if (trickling)
            QTRY_VERIFY(_server.bytesSent() > 100); // the headers and the first bytes of the answer
        const int waiting = timers.activeTimers();  // the request's time limit among them
        QVERIFY(waiting >= 1);
        timers.advance(29999ms);
        // A time limit that ran out would have fired inside advance() and stopped.
        QCOMPARE(timers.activeTimers(), waiting);
        QVERIFY(waitPostedEvents());
        QVERIFY(trace.fails.isEmpty());
        QCOMPARE(trace.loading, QList<bool> { true });
        timers.advance(1ms);
        awaitTask(std::move(task));
        QCOMPARE(trace.fails, QStringList { NetworkRequest::timedOutText });
        QCOMPARE(trace.loading, (QList<bool> { true, false }));
        QVERIFY(trace.callbacks.isEmpty());
    }

    // An answer is read up to the byte limit of JSON answers: a larger one (announced or not) is
    // refused once it passes the limit, so the client takes in little more than the limit (the
    // server can hand on no more than that and the buffers between them); the event loop keeps
    // turning meanwhile, the learner reads why, and the log holds no body. One within the limit is
    // read whole.
    void answersAreReadUpToTheLimit_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("announced");
        QTest::addColumn<bool>("read");
        const qint64 huge = qint64(64) * 1024 * 1024;
        const qint64 within = AppSettings::jsonAnswerLimit() - 1024;
        for (const char *method : { "GET", "POST" }) {
            QTest::addRow("%s 64 MB, length announced", method) << method << huge << true << false;
            QTest::addRow("%s 64 MB, length not announced", method) << method << huge << false << false;
            QTest::addRow("%s just within the limit", method) << method << within << false << true;
        }
    }

    void answersAreReadUpToTheLimit()
    {
        QFETCH(QString, method);
        QFETCH(qint64, size);
        QFETCH(bool, announced);
        QFETCH(bool, read);
        // A JSON array of numbers of that size.
        QByteArray body;
        body.reserve(size);
        body += '[';
        while (body.size() < size - 9)
            body += "1234567,";
        body += "1]";
        StandInServer::Reply reply = StandInServer::Reply::json(body);
        reply.noLength = !announced;
        // A server of its own, so that what it hands on belongs to this request alone.
        StandInServer server;
        QVERIFY(server.start());
        server.on(QStringLiteral("/api/large"), reply);
        const qsizetype elements = body.count(',') + 1;
        body.clear();

        LogCapture log;
        // The longest time the event loop went without turning while the answer came in.
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        qint64 longest = 0;
        QTimer tick;
        tick.setInterval(10);
        connect(&tick, &QTimer::timeout, this, [&] {
            longest = std::max(longest, clock.elapsed() - last);
            last = clock.elapsed();
        });
        tick.start();
        Trace trace;
        const QString url = server.url(QStringLiteral("/api/large")).toString();
        const Json answer = method == QLatin1String("POST")
            ? awaitTask(NetworkRequest::post<Json>(url, Json::object(), loadingInto(trace), failInto(trace), {},
                                                   handlerInto(trace)))
            : awaitTask(NetworkRequest::get<Json>(url, loadingInto(trace), failInto(trace), {}, handlerInto(trace)));
        tick.stop();

        QVERIFY2(longest < 1500, qPrintable(QStringLiteral("the event loop stood still for %1 ms").arg(longest)));
        QCOMPARE(trace.loading, (QList<bool> { true, false }));
        if (read) {
            QVERIFY(trace.fails.isEmpty());
            QCOMPARE(trace.handled.size(), 1);
            QCOMPARE(qsizetype(trace.handled.first().size()), elements);
            return;
        }
        QCOMPARE(trace.fails, QStringList { NetworkRequest::tooLargeText });
        QVERIFY(trace.handled.isEmpty());
        QCOMPARE(jsonText(answer), method == QLatin1String("POST") ? QByteArray("{}") : QByteArray("null"));
        // The system's socket buffers between the two ends hold the rest: on Debian 12 a
        // connection's receive buffer grows to 32 MiB and its send buffer to 4 MiB.
        const qint64 slack = qint64(40) * 1024 * 1024;
        QVERIFY2(server.bytesSent() < AppSettings::jsonAnswerLimit() + slack,
                 qPrintable(QStringLiteral("%1 bytes taken in").arg(server.bytesSent())));
        QVERIFY(log.messages()
                    .join(QLatin1Char('\n'))
                    .contains(QStringLiteral("answered with more than %1 bytes").arg(AppSettings::jsonAnswerLimit())));
        for (const QString &message : log.messages())
            QVERIFY2(message.size() < 3000, qPrintable(message.left(200)));
    }

    // An answer nested past 64 levels (a 200 000-byte catalogue of 100 000 nested lists, the
    // envelope of a POST around one) is refused like any answer that cannot be read, with the
    // process still running; one nested 64 levels deep is read whole.
    void nestedAnswersAreRefused_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("read");
        const QByteArray deep = nestedJson(100000, false, "");
        QCOMPARE(deep.size(), 200000);
        QTest::newRow("GET, 100 000 levels") << "GET" << deep << false;
        QTest::newRow("GET, 64 levels") << "GET" << nestedJson(64) << true;
        QTest::newRow("POST, 100 000 levels")
            << "POST" << QByteArray(R"({"success":true,"data":)" + deep + "}") << false;
        QTest::newRow("POST, 64 levels") << "POST" << QByteArray(R"({"success":true,"data":)" + nestedJson(63) + "}")
                                         << true;
    }

    void nestedAnswersAreRefused()
    {
        QFETCH(QString, method);
        QFETCH(QByteArray, body);
        QFETCH(bool, read);
        _server.on(QStringLiteral("/api/nested"), StandInServer::Reply::json(body));
        const QString url = _server.url(QStringLiteral("/api/nested")).toString();
        if (method == QLatin1String("GET")) {
            const ServerResult<PlainAnswer> result = awaitTask(NetworkRequest::getFor<PlainAnswer>(url));
            QCOMPARE(result.ok(), read);
            QCOMPARE(result.error, read ? QString() : NetworkRequest::connectionText);
            if (read)
                QCOMPARE(jsonText(*result.answer), body);
        } else {
            const ServerResult<Json> result = awaitTask(NetworkRequest::postFor<Json>(url, Json::object()));
            QCOMPARE(result.ok(), read);
            QCOMPARE(result.error, read ? QString() : NetworkRequest::connectionText);
            if (read)
                QCOMPARE(jsonText(*result.response->data), nestedJson(63));
        }
    }

    // A time limit that runs out before the event loop has started the request ends it like any
    // other time-out; the reply, its owner and the process go on unharmed.
    void timeLimitBeforeTheRequestStarted_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("POST") << "POST";
        QTest::newRow("GET") << "GET";
    }

    void timeLimitBeforeTheRequestStarted()
    {
        QFETCH(QString, method);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("only be called once")));
        FakeTimerFactory timers;
        _server.on(QStringLiteral("/api/early"), StandInServer::Reply::json(R"({"success":true})"));
        Trace trace;
        auto *page = new QObject;
        const QString url = _server.url(QStringLiteral("/api/early")).toString();
        QCoro::Task<Json> task = method == QLatin1String("POST")
            ? NetworkRequest::post<Json>(url, Json::object(), loadingInto(trace), failInto(trace), callbackInto(trace),
                                         {}, 1000ms, page)
            : NetworkRequest::get<Json>(url, loadingInto(trace), failInto(trace), callbackInto(trace), {}, 1000ms,
                                        page);
        timers.advance(1000ms);
        awaitTask(std::move(task));
        QCOMPARE(trace.fails, QStringList { NetworkRequest::timedOutText });
        QCOMPARE(trace.loading, (QList<bool> { true, false }));
        QVERIFY(trace.callbacks.isEmpty());
        delete page;
        QVERIFY(waitPostedEvents());
        // The network access still serves requests.
        QVERIFY(probeServer(_server));
    }

    void goneOwnerAbortsQuietly()
    {
        StandInServer::Reply slow = StandInServer::Reply::json(R"({"success":true})");
        slow.delayMs = 2000;
        _server.on(QStringLiteral("/api/slow"), slow);
        Trace trace;
        auto *page = new QObject;
        auto task =
            NetworkRequest::get<Json>(_server.url(QStringLiteral("/api/slow")).toString(), loadingInto(trace),
                                      failInto(trace), callbackInto(trace), {}, NetworkRequest::defaultTimeout, page);
        QTRY_COMPARE(_server.requests().size(), 1);
        delete page;
        bool ownerGone = false;
        try {
            awaitTask(std::move(task));
        } catch (const OwnerGone &) {
            ownerGone = true;
        }
        QVERIFY(ownerGone);
        QCOMPARE(trace.loading, QList<bool> { true });
        QVERIFY(trace.fails.isEmpty());
        QVERIFY(trace.callbacks.isEmpty());
    }

    void refusesPlainHttpBeyondLoopback_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://api.brightpath.example/api/" << true;
        QTest::newRow("http remote") << "http://api.brightpath.example/api/" << false;
        QTest::newRow("http 127.0.0.1") << "http://127.0.0.1:8080/x" << true;
        QTest::newRow("http localhost") << "http://localhost:8080/x" << true;
        QTest::newRow("http ::1") << "http://[::1]:8080/x" << true;
        QTest::newRow("ftp") << "ftp://127.0.0.1/x" << false;
        QTest::newRow("no host") << "https:///x" << false;
        QTest::newRow("relative") << "api/offline-app/register" << false;
    }

    void refusesPlainHttpBeyondLoopback()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(NetworkRequest::isAllowedAddress(QUrl(url)), allowed);
    }

    void refusedAddressSendsNothing()
    {
        Trace trace;
        const Json answer =
            awaitTask(NetworkRequest::post<Json>(QStringLiteral("http://api.brightpath.example/api/x"), Json::object(),
                                                 loadingInto(trace), failInto(trace), callbackInto(trace)));
        QCOMPARE(trace.fails, QStringList { NetworkRequest::connectionText });
        QCOMPARE(trace.loading, (QList<bool> { true, false }));
        QCOMPARE(jsonText(answer), QByteArray("{}"));
    }

    void refusesASelfSignedServer()
    {
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS backend");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString keyPath = dir.filePath(QStringLiteral("key.pem"));
        const QString certPath = dir.filePath(QStringLiteral("cert.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      { "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", keyPath, "-out", certPath, "-days",
                        "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1" });
        QVERIFY(openssl.waitForFinished(60000));
        QCOMPARE(openssl.exitCode(), 0);
        QFile certFile(certPath);
        QFile keyFile(keyPath);
        QVERIFY(certFile.open(QIODevice::ReadOnly));
        QVERIFY(keyFile.open(QIODevice::ReadOnly));

        SelfSignedServer server;
        server.certificate = QSslCertificate(certFile.readAll(), QSsl::Pem);
        server.key = QSslKey(keyFile.readAll(), QSsl::Rsa, QSsl::Pem);
        QVERIFY(!server.certificate.isNull());
        QVERIFY(!server.key.isNull());
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));

        Trace trace;
        const QString url = QStringLiteral("https://127.0.0.1:%1/api/offline-app/register").arg(server.serverPort());
        const Json answer = awaitTask(NetworkRequest::post<Json>(url, Json { { "name", "Ada" } }, loadingInto(trace),
                                                                 failInto(trace), callbackInto(trace)));
        QCOMPARE(trace.fails, QStringList { NetworkRequest::connectionText });
        QVERIFY(trace.callbacks.isEmpty());
        QCOMPARE(jsonText(answer), QByteArray("{}"));
        // The handshake never completed, so the body never left the client.
        QVERIFY(!server.received.contains("Ada"));
    }
};

BP_TEST_MAIN(TestNetworkRequest)
#include "test_network_request.moc"
