#include "await_task.h"
#include "fake_time.h"
#include "http_encoding.h"
#include "stand_in_server.h"
#include "core/network/network_request.h"
#include "core_waits.h"
#include "core/init/app_settings.h"
#include "core/partners/partner_params.h"
#include "log_capture.h"
#include "model/json/json_fields.h"
#include "nested_json.h"
#include "test_registry.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorotask.h>

using namespace std::chrono_literals;

namespace {

// What one awaited request gave: the sentence for the learner (empty when none) and what it
// handed on as JSON text (empty when nothing): the envelope's data, or the answer as it came.
struct Outcome
{
    QString error;
    QByteArray taken;
};

Outcome outcomeOf(const ServerResult<Json> &result)
{
    return { result.error, result.ok() && result.response->data ? jsonText(*result.response->data) : QByteArray() };
}

Outcome outcomeOf(const ServerResult<PlainAnswer> &result)
{
    return { result.error, result.answer ? jsonText(*result.answer) : QByteArray() };
}

// Text of `size` bytes that compresses about four to one (letters of a four-letter alphabet in a
// fixed pseudo-random order): far from the ratio of Qt's own check.
QByteArray lowEntropyText(qsizetype size)
{
    QByteArray text(size, 'a');
    quint32 state = 12345;
    for (char &c : text) {
        state = state * 1103515245u + 12345u;
        c = char('a' + ((state >> 16) & 3));
    }
    return text;
}

// The answer of a topic's questions as a server sends it, of about `size` bytes: question after
// question of the same shape and the same words (the same figure, options and explanation each
// time), told apart by their ids. Honest JSON of a few thousand values that compresses far past
// forty to one, as such an answer does.
QByteArray questionsAnswerOfSize(qsizetype size, int *questions)
{
    const QByteArray words = QByteArray("<p>The figure shows a uniform beam resting on two supports. Which of the "
                                        "following gives the reaction at the nearer support when a load is "
                                        "placed a quarter of the way along?</p>")
                                 .repeated(8);
    QByteArray body = R"({"success":true,"data":[)";
    body.reserve(size + 4096);
    *questions = 0;
    while (body.size() < size - 4096) {
        if (*questions > 0)
            body += ',';
        body += R"({"id":)" + QByteArray::number(100000 + *questions) + R"(,"topic_id":7,"question":")" + words
            + R"(","option_a":"2 N","option_b":"4 N","option_c":"6 N","option_d":"8 N","answer":"b",)"
            + R"("explanation":")" + words + R"("})";
        ++*questions;
    }
    body += "]}";
    return body;
}

// One request in the form that reads the envelope, or with `plain` the one that reads none.
QCoro::Task<Outcome> request(QString method, QString url, Json params, bool plain,
                             std::chrono::milliseconds timeout = NetworkRequest::defaultTimeout,
                             const QObject *owner = nullptr)
{
    const bool post = method == QLatin1String("POST");
    if (plain) {
        QCoro::Task<ServerResult<PlainAnswer>> call = post
            ? NetworkRequest::postFor<PlainAnswer>(std::move(url), std::move(params), timeout, owner)
            : NetworkRequest::getFor<PlainAnswer>(std::move(url), timeout, owner);
        co_return outcomeOf(co_await std::move(call));
    }
    QCoro::Task<ServerResult<Json>> call = post
        ? NetworkRequest::postFor<Json>(std::move(url), std::move(params), timeout, owner)
        : NetworkRequest::getFor<Json>(std::move(url), timeout, owner);
    co_return outcomeOf(co_await std::move(call));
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
        QTest::addColumn<bool>("plain"); // the form that reads no envelope
        QTest::addColumn<QString>("error");
        QTest::addColumn<QByteArray>("taken");

        const QByteArray json = "application/json";
        const QByteArray html = "text/html; charset=utf-8";
        const QString conn = NetworkRequest::connectionText;
        const QString late = NetworkRequest::timedOutText;
        const QByteArray okBody = R"({"success":true,"message":"done","data":{"id":7}})";
        const QByteArray okData = R"({"id":7})";
        const QByteArray refusedBody = R"({"success":false,"message":"Not allowed"})";
        const QByteArray htmlPage = "<html><body><h1>502 Bad Gateway</h1></body></html>";

        // POST
        QTest::newRow("post 200 object") << "POST"
                                         << "reply" << 200 << json << okBody << false << QString() << okData;
        QTest::newRow("post 200 success false")
            << "POST"
            << "reply" << 200 << json << refusedBody << false << "Not allowed" << QByteArray();
        QTest::newRow("post 200 array in an envelope")
            << "POST"
            << "reply" << 200 << json << QByteArray("[1,2]") << false << conn << QByteArray();
        QTest::newRow("post 200 array, plain")
            << "POST"
            << "reply" << 200 << json << QByteArray("[1,2]") << true << QString() << QByteArray("[1,2]");
        QTest::newRow("post 200 envelope, plain, as it came")
            << "POST"
            << "reply" << 200 << json << okBody << true << QString() << okBody;
        QTest::newRow("post 200 not json")
            << "POST"
            << "reply" << 200 << json << QByteArray("OK") << false << conn << QByteArray();
        QTest::newRow("post 201 plain, envelope that says no")
            << "POST"
            << "reply" << 201 << json << refusedBody << true << QString() << refusedBody;
        QTest::newRow("post 422 message")
            << "POST"
            << "reply" << 422 << json << QByteArray(R"({"message":"The phone is invalid."})") << false
            << "The phone is invalid." << QByteArray();
        QTest::newRow("post 500 no message") << "POST"
                                             << "reply" << 500 << json << QByteArray(R"({"error":"boom"})") << false
                                             << R"({"error":"boom"})" << QByteArray();
        QTest::newRow("post 500 null message") << "POST"
                                               << "reply" << 500 << json << QByteArray(R"({"message":null})") << false
                                               << R"({"message":null})" << QByteArray();
        QTest::newRow("post 500 json null")
            << "POST"
            << "reply" << 500 << json << QByteArray("null") << false << "null" << QByteArray();
        QTest::newRow("post 500 numeric message")
            << "POST"
            << "reply" << 500 << json << QByteArray(R"({"message":12})") << false << conn << QByteArray();
        QTest::newRow("post 500 array") << "POST"
                                        << "reply" << 500 << json << QByteArray(R"(["x"])") << false << conn
                                        << QByteArray();
        const QByteArray longObject = "{\"error\":\"" + QByteArray(5000, 'x') + "\"}";
        const QByteArray longMessage = "{\"message\":\"" + QByteArray(5000, 'x') + "\"}";
        QTest::newRow("post 500 long answer without message")
            << "POST"
            << "reply" << 500 << json << longObject << false << conn << QByteArray();
        QTest::newRow("post 422 long message")
            << "POST"
            << "reply" << 422 << json << longMessage << false << conn << QByteArray();
        QTest::newRow("get 422 long message") << "GET"
                                              << "reply" << 422 << json << longMessage << false << conn << QByteArray();
        QTest::newRow("post 502 html") << "POST"
                                       << "reply" << 502 << html << htmlPage << false << conn << QByteArray();
        QTest::newRow("post too slow") << "POST"
                                       << "slow" << 200 << json << okBody << false << late << QByteArray();
        QTest::newRow("post dropped") << "POST"
                                      << "drop" << 200 << json << okBody << false << conn << QByteArray();
        QTest::newRow("post refused") << "POST"
                                      << "refused" << 0 << json << QByteArray() << false << conn << QByteArray();

        // GET
        QTest::newRow("get 200 object") << "GET"
                                        << "reply" << 200 << json << okBody << false << QString() << okData;
        QTest::newRow("get 200 success false")
            << "GET"
            << "reply" << 200 << json << refusedBody << false << "Not allowed" << QByteArray();
        QTest::newRow("get 200 array in an envelope")
            << "GET"
            << "reply" << 200 << json << QByteArray("[1,2]") << false << conn << QByteArray();
        QTest::newRow("get 200 array, plain")
            << "GET"
            << "reply" << 200 << json << QByteArray("[1,2]") << true << QString() << QByteArray("[1,2]");
        QTest::newRow("get 200 plain, envelope that says no")
            << "GET"
            << "reply" << 200 << json << refusedBody << true << QString() << refusedBody;
        QTest::newRow("get 200 not json")
            << "GET"
            << "reply" << 200 << json << QByteArray("<html></html>") << false << conn << QByteArray();
        QTest::newRow("get 422 message") << "GET"
                                         << "reply" << 422 << json << QByteArray(R"({"message":"Unknown event."})")
                                         << false << "Unknown event." << QByteArray();
        QTest::newRow("get 500 no message")
            << "GET"
            << "reply" << 500 << json << QByteArray(R"({"error":"boom"})") << false << conn << QByteArray();
        QTest::newRow("get 404 html") << "GET"
                                      << "reply" << 404 << html << htmlPage << false << conn << QByteArray();
        QTest::newRow("get too slow") << "GET"
                                      << "slow" << 200 << json << okBody << false << late << QByteArray();
        QTest::newRow("get dropped") << "GET"
                                     << "drop" << 200 << json << okBody << false << conn << QByteArray();
        QTest::newRow("get refused") << "GET"
                                     << "refused" << 0 << json << QByteArray() << false << conn << QByteArray();
    }

    void failureMatrix()
    {
        QFETCH(QString, method);
        QFETCH(QString, mode);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, plain);
        QFETCH(QString, error);
        QFETCH(QByteArray, taken);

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

        const auto limit = mode == QLatin1String("slow") ? 300ms : NetworkRequest::defaultTimeout;
        const Outcome outcome = awaitTask(request(method, url, Json::object(), plain, limit));

        QCOMPARE(outcome.error, error);
        QCOMPARE(outcome.taken, taken);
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
        const QRegularExpression warning(
            QStringLiteral("answered %1 redirecting to %2").arg(status).arg(QRegularExpression::escape(shownTarget)));
        // Once for each form.
        QTest::ignoreMessage(QtWarningMsg, warning);
        QTest::ignoreMessage(QtWarningMsg, warning);
        const QString url = _server.url(QStringLiteral("/api/moved")).toString();
        Json params = Json::object();
        params["phone"] = "08012345678";
        for (const bool plain : { false, true }) {
            _server.clearRequests();
            const Outcome outcome = awaitTask(request(method, url, params, plain));
            QCOMPARE(outcome.error, NetworkRequest::connectionText);
            QCOMPARE(outcome.taken, QByteArray());
        }
        QCOMPARE(_server.requests().size(), 1);
        QCOMPARE(_server.requests().size(), 1);
        QCOMPARE(_server.requests().first().path, QStringLiteral("/api/moved"));
        QCOMPARE(elsewhere.requests().size(), 0);
    }

    void resultHoldsTheEnvelope()
    {
        _server.on(QStringLiteral("/api/ok"), StandInServer::Reply::json(R"({"success":true})"));
        const ServerResult<JsonObject> result = awaitTask(
            NetworkRequest::postFor<JsonObject>(_server.url(QStringLiteral("/api/ok")).toString(), Json::object()));
        QVERIFY(result.error.isEmpty());
        QVERIFY(result.ok());
        QVERIFY(result.response->success);
        QCOMPARE(result.response->message, QString());
        QVERIFY(!result.response->data);
        QCOMPARE(result.status, 200);
    }

    // The awaited form gives the envelope, or the one sentence for the learner.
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

    // A server's answer compressed for the transfer (as servers gzip JSON) is read as the server
    // meant it, in both forms, within its limit, which counts the answer as decoded.
    void encodedAnswersAreRead_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<qint64>("maxBytes"); // 0: the usual limit
        QTest::addColumn<QString>("error");
        QTest::newRow("gzip") << QByteArray("gzip") << qint64(0) << QString();
        QTest::newRow("deflate") << QByteArray("deflate") << qint64(0) << QString();
        QTest::newRow("gzip, decoded past its limit")
            << QByteArray("gzip") << qint64(1000) << NetworkRequest::tooLargeText;
    }

    void encodedAnswersAreRead()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(qint64, maxBytes);
        QFETCH(QString, error);
        const QByteArray data = QByteArray(5000, 'x').prepend("[\"").append("\"]");
        const QByteArray body = QByteArray(R"({"success":true,"data":)") + data + '}';
        StandInServer::Reply reply = StandInServer::Reply::json(httpEncoded(body, encoding));
        reply.headers.append({ "Content-Encoding", encoding });
        _server.on(QStringLiteral("/api/encoded"), reply);
        const QString url = _server.url(QStringLiteral("/api/encoded")).toString();
        const std::optional<qint64> limit = maxBytes > 0 ? std::optional<qint64>(maxBytes) : std::nullopt;
        const ServerResult<PlainAnswer> plain =
            awaitTask(NetworkRequest::getFor<PlainAnswer>(url, NetworkRequest::defaultTimeout, nullptr, limit));
        QCOMPARE(plain.error, error);
        QCOMPARE(plain.answer ? jsonText(*plain.answer) : QByteArray(), error.isEmpty() ? body : QByteArray());
        if (error.isEmpty())
            QCOMPARE(awaitTask(request(QStringLiteral("GET"), url, Json::object(), false)).taken, data);
    }

    // An answer compressed for the transfer that decodes past its limit ends at once with the
    // too-large sentence, logged, and its connection closed, whoever notices first: Qt's own
    // check of the ratio (1 GiB of zeros sent as about 1 MB) or the count of the decoded bytes as
    // they are read (a text that compresses about four to one, past a limit of 256 KiB). The
    // stand-in trickles the answer, so what it managed to send before its connection was closed
    // tells whether the client read on. A failure status is no different: 422 (which Qt reports,
    // as the answer ends, with the error it gives an answer it cannot decode) and 404.
    void encodedAnswersPastTheLimitEndAtOnce_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<bool>("bomb"); // else the moderate ratio
        QTest::addColumn<int>("status");
        for (const char *method : { "GET", "POST" }) {
            for (const char *encoding : { "gzip", "deflate" }) {
                QTest::addRow("%s, %s, 1 GiB of zeros", method, encoding)
                    << method << QByteArray(encoding) << true << 200;
                QTest::addRow("%s, %s, 4 MiB of text", method, encoding)
                    << method << QByteArray(encoding) << false << 200;
            }
            for (const int status : { 422, 404 }) {
                QTest::addRow("%s, gzip, 1 GiB of zeros, status %d", method, status)
                    << method << QByteArray("gzip") << true << status;
                QTest::addRow("%s, deflate, 4 MiB of text, status %d", method, status)
                    << method << QByteArray("deflate") << false << status;
            }
        }
    }

    void encodedAnswersPastTheLimitEndAtOnce()
    {
        QFETCH(QString, method);
        QFETCH(QByteArray, encoding);
        QFETCH(bool, bomb);
        QFETCH(int, status);
        const QByteArray body =
            bomb ? httpEncodedZeros(1024, encoding) : httpEncoded(lowEntropyText(4 << 20), encoding);
        const std::optional<qint64> limit = bomb ? std::nullopt : std::optional<qint64>(256 * 1024);
        StandInServer::Reply reply = trickledEncodedAnswer(body, encoding);
        reply.status = status;
        // A server of its own, so that what it sends belongs to this request alone.
        StandInServer server;
        QVERIFY(server.start());
        server.on(QStringLiteral("/api/encoded"), reply);
        const QString url = server.url(QStringLiteral("/api/encoded")).toString();
        // Ended once: Qt warns of an error after its own.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("only be called once")));
        LogCapture log;
        const ServerResult<PlainAnswer> result = method == QLatin1String("POST")
            ? awaitTask(NetworkRequest::postFor<PlainAnswer>(url, Json::object(), NetworkRequest::defaultTimeout,
                                                             nullptr, limit))
            : awaitTask(NetworkRequest::getFor<PlainAnswer>(url, NetworkRequest::defaultTimeout, nullptr, limit));
        QCOMPARE(result.error, NetworkRequest::tooLargeText);
        QVERIFY(!result.answer);
        QTRY_COMPARE(server.openConnections(), 0);
        QVERIFY2(server.bytesSent() < body.size() / 4,
                 qPrintable(QStringLiteral("%1 of %2 bytes sent").arg(server.bytesSent()).arg(body.size())));
        const QString logged = log.messages().join(QLatin1Char('\n'));
        QVERIFY2(logged.contains(QStringLiteral("%1 %2 answered").arg(method, url)), qPrintable(logged));
    }

    // An honest answer of 10 to 16 MiB within its request's limit (a topic's questions), which the
    // server compressed past forty to one, is read whole by every form of request: Qt's own check
    // of the ratio, which by itself refuses any answer above 40:1 once 10 MiB have been decoded,
    // looks only from the answer's limit on.
    void honestAnswersCompressedPastFortyToOneAreRead_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QByteArray>("encoding");
        for (const char *method : { "GET", "POST" }) {
            for (const char *encoding : { "gzip", "deflate" })
                QTest::addRow("%s, %s", method, encoding) << method << QByteArray(encoding);
        }
    }

    void honestAnswersCompressedPastFortyToOneAreRead()
    {
        QFETCH(QString, method);
        QFETCH(QByteArray, encoding);
        const qint64 limit = AppSettings::topicQuestionsAnswerLimit();
        int questions = 0;
        const QByteArray body = questionsAnswerOfSize(12 * 1024 * 1024, &questions);
        const QByteArray encoded = httpEncoded(body, encoding);
        QVERIFY(body.size() > 10 * 1024 * 1024 && body.size() < limit);
        QVERIFY2(body.size() > 40 * encoded.size(),
                 qPrintable(QStringLiteral("%1 bytes sent as %2").arg(body.size()).arg(encoded.size())));
        StandInServer::Reply reply = StandInServer::Reply::json(encoded);
        reply.headers.append({ "Content-Encoding", encoding });
        _server.on(QStringLiteral("/api/questions"), reply);
        const QString url = _server.url(QStringLiteral("/api/questions")).toString();
        const ServerResult<PlainAnswer> result = method == QLatin1String("POST")
            ? awaitTask(NetworkRequest::postFor<PlainAnswer>(url, Json::object(), NetworkRequest::defaultTimeout,
                                                             nullptr, limit))
            : awaitTask(NetworkRequest::getFor<PlainAnswer>(url, NetworkRequest::defaultTimeout, nullptr, limit));
        QCOMPARE(result.error, QString());
        QVERIFY(result.answer);
        const Json &data = result.answer->at("data");
        QCOMPARE(qsizetype(data.size()), qsizetype(questions));
        QCOMPARE(data.back().at("id").get<qint64>(), qint64(100000 + questions - 1));
    }

    // An answer of a failure status that came compressed is read for its message: Qt reports
    // some statuses (422) with the error it gives an answer it cannot decode, as the answer ends.
    void encodedFailureAnswersAreRead_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QByteArray>("encoding");
        QTest::newRow("GET, gzip") << "GET" << QByteArray("gzip");
        QTest::newRow("POST, deflate") << "POST" << QByteArray("deflate");
    }

    void encodedFailureAnswersAreRead()
    {
        QFETCH(QString, method);
        QFETCH(QByteArray, encoding);
        StandInServer::Reply reply =
            StandInServer::Reply::json(httpEncoded(R"({"success":false,"message":"no"})", encoding), 422);
        reply.headers.append({ "Content-Encoding", encoding });
        _server.on(QStringLiteral("/api/refused"), reply);
        const Outcome outcome =
            awaitTask(request(method, _server.url(QStringLiteral("/api/refused")).toString(), Json::object(), false));
        QCOMPARE(outcome.error, QStringLiteral("no"));
    }

    // The same answer read in both forms: whole as it came, or the envelope's data.
    void bothFormsReadTheSameAnswer()
    {
        _server.on(QStringLiteral("/api/both"), StandInServer::Reply::json(R"({"success":true,"data":1})"));
        const QString url = _server.url(QStringLiteral("/api/both")).toString();
        QCOMPARE(awaitTask(request(QStringLiteral("POST"), url, Json::object(), true)).taken,
                 QByteArray(R"({"success":true,"data":1})"));
        QCOMPARE(awaitTask(request(QStringLiteral("POST"), url, Json::object(), false)).taken, QByteArray("1"));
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
        awaitTask(
            NetworkRequest::postFor<Json>(_server.url(QStringLiteral("/api/body")).toString(), parseJson(params)));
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
        const ServerResult<Json> result = awaitTask(
            NetworkRequest::postFor<Json>(_server.url(QStringLiteral("/api/latin")).toString(), Json::object()));
        QCOMPARE(result.error, QString::fromUtf8("Café closed"));
    }

    // A caller that cannot take the envelope it was given tells the learner with the connection
    // sentence.
    void throwingReadGivesTheConnectionSentence()
    {
        _server.on(QStringLiteral("/api/ok"), StandInServer::Reply::json(R"({"success":true,"data":{}})"));
        const ServerResult<Json> result =
            awaitTask(NetworkRequest::postFor<Json>(_server.url(QStringLiteral("/api/ok")).toString(), Json::object()));
        QVERIFY(result.ok());
        const std::optional<QString> failure = NetworkRequest::failureOf(
            result, [](const BaseResponse<Json> &) { throw std::runtime_error("view gone"); });
        QCOMPARE(failure, std::optional<QString>(NetworkRequest::connectionText));
        QCOMPARE(NetworkRequest::failureOf(result, [](const BaseResponse<Json> &) {}), std::optional<QString>());
    }

    // A failed call gives its own sentence without anything being read.
    void failureIsToldWithoutReading()
    {
        _server.on(QStringLiteral("/api/bad"), StandInServer::Reply::json(R"({"message":"no"})", 400));
        const ServerResult<Json> result = awaitTask(
            NetworkRequest::postFor<Json>(_server.url(QStringLiteral("/api/bad")).toString(), Json::object()));
        bool read = false;
        const std::optional<QString> failure =
            NetworkRequest::failureOf(result, [&read](const BaseResponse<Json> &) { read = true; });
        QCOMPARE(failure, std::optional<QString>(QStringLiteral("no")));
        QVERIFY(!read);
        QCOMPARE(result.status, 400);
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
        const QString url = _server.url(QStringLiteral("/api/slow")).toString();
        QCoro::Task<Outcome> task = request(method, url, Json::object(), false);
        QTRY_COMPARE(_server.requests().size(), 1);
        if (trickling)
            QTRY_VERIFY(_server.bytesSent() > 100); // the headers and the first bytes of the answer
        const int waiting = timers.activeTimers();  // the request's time limit among them
        QVERIFY(waiting >= 1);
        timers.advance(29999ms);
        // A time limit that ran out would have fired inside advance() and stopped.
        QCOMPARE(timers.activeTimers(), waiting);
        QVERIFY(waitPostedEvents());
        QVERIFY(!task.isReady());
        timers.advance(1ms);
        const Outcome outcome = awaitTask(std::move(task));
        QCOMPARE(outcome.error, NetworkRequest::timedOutText);
        QCOMPARE(outcome.taken, QByteArray());
    }

    // A request that ends before its answer does (its time limit, its page gone) closes its
    // connection: a server that holds three of them, answering nothing or trickling a byte now and
    // then, sees every one closed once the requests have ended, and a later request is answered.
    void endedRequestsCloseTheirConnections_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("trickling");
        QTest::addColumn<bool>("ownerGoes"); // else the time limit ends them
        for (const char *method : { "POST", "GET" }) {
            QTest::addRow("%s, silent, time limit", method) << method << false << false;
            QTest::addRow("%s, trickling, time limit", method) << method << true << false;
            QTest::addRow("%s, silent, page gone", method) << method << false << true;
            QTest::addRow("%s, trickling, page gone", method) << method << true << true;
        }
    }

    void endedRequestsCloseTheirConnections()
    {
        QFETCH(QString, method);
        QFETCH(bool, trickling);
        QFETCH(bool, ownerGoes);
        FakeTimerFactory timers;
        // A server of its own, so that only these requests' connections count.
        StandInServer server;
        QVERIFY(server.start());
        StandInServer::Reply held =
            StandInServer::Reply::json(QByteArray("{\"success\":true,\"data\":\"") + QByteArray(4000, 'x') + "\"}");
        if (trickling)
            held.trickleMs = 10; // 40 s for the whole answer
        else
            held.delayMs = 600000; // nothing at all within the test
        server.on(QStringLiteral("/api/held"), held);
        server.on(QStringLiteral("/probe"), StandInServer::Reply::json(R"({"success":true})"));
        const QString url = server.url(QStringLiteral("/api/held")).toString();

        auto *page = new QObject;
        std::vector<QCoro::Task<Outcome>> tasks;
        for (int i = 0; i < 3; ++i)
            tasks.push_back(request(method, url, Json::object(), false, NetworkRequest::defaultTimeout, page));
        QTRY_COMPARE(server.requests().size(), 3);
        QCOMPARE(server.openConnections(), 3);
        if (trickling)
            QTRY_VERIFY(server.bytesSent() > 3 * 200); // the headers and the first bytes of each answer

        if (ownerGoes) {
            delete page;
        } else {
            timers.advance(NetworkRequest::defaultTimeout);
        }
        for (QCoro::Task<Outcome> &task : tasks) {
            try {
                const Outcome outcome = awaitTask(std::move(task));
                QVERIFY(!ownerGoes);
                QCOMPARE(outcome.error, NetworkRequest::timedOutText);
            } catch (const OwnerGone &) {
                QVERIFY(ownerGoes);
            }
        }
        QTRY_COMPARE(server.openConnections(), 0);
        if (!ownerGoes)
            delete page;
        QVERIFY(probeServer(server));
    }

    // An answer is read up to the byte limit of JSON answers: a larger one (announced or not) is
    // refused once it passes the limit, so the client takes in little more than the limit (the
    // server can hand on no more than that and the buffers between them); the learner reads why,
    // and the log holds no body. One within the limit is read whole. (How long the event loop
    // stands still meanwhile is measured by tools/bench/network_answer_bench.)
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
        const QString url = server.url(QStringLiteral("/api/large")).toString();
        const ServerResult<PlainAnswer> result = method == QLatin1String("POST")
            ? awaitTask(NetworkRequest::postFor<PlainAnswer>(url, Json::object()))
            : awaitTask(NetworkRequest::getFor<PlainAnswer>(url));

        if (read) {
            QVERIFY(result.error.isEmpty());
            QVERIFY(result.answer);
            QCOMPARE(qsizetype(result.answer->size()), elements);
            return;
        }
        QCOMPARE(result.error, NetworkRequest::tooLargeText);
        QVERIFY(!result.answer);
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

    // An answer within the byte limit that holds more values than any the program reads (4 MiB of
    // lists 60 deep, two million values that would take hundreds of megabytes) is refused before
    // it is built: the learner is told it was too large, and the log says why.
    void answersOfTooManyValuesAreRefused_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("GET") << "GET";
        QTest::newRow("POST") << "POST";
    }
    void answersOfTooManyValuesAreRefused()
    {
        QFETCH(QString, method);
        const QByteArray lists = wideAndDeepJson(AppSettings::jsonAnswerLimit() - 64, 60);
        const QByteArray body = method == QLatin1String("GET") ? lists : R"({"success":true,"data":)" + lists + "}";
        _server.on(QStringLiteral("/api/wide"), StandInServer::Reply::json(body));
        const QString url = _server.url(QStringLiteral("/api/wide")).toString();
        LogCapture log;
        QString error;
        if (method == QLatin1String("GET")) {
            const ServerResult<PlainAnswer> result = awaitTask(NetworkRequest::getFor<PlainAnswer>(url));
            QVERIFY(!result.answer);
            error = result.error;
        } else {
            const ServerResult<Json> result = awaitTask(NetworkRequest::postFor<Json>(url, Json::object()));
            QVERIFY(!result.response);
            error = result.error;
        }
        QCOMPARE(error, NetworkRequest::tooLargeText);
        const QString logged = log.messages().join(QLatin1Char('\n'));
        QVERIFY2(logged.contains(QStringLiteral("/api/wide answered JSON too large to read: JSON text holding more "
                                                "than %1 values")
                                     .arg(jsonValueLimit())),
                 qPrintable(logged.left(500)));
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
        auto *page = new QObject;
        const QString url = _server.url(QStringLiteral("/api/early")).toString();
        QCoro::Task<Outcome> task = request(method, url, Json::object(), false, 1000ms, page);
        timers.advance(1000ms);
        const Outcome outcome = awaitTask(std::move(task));
        QCOMPARE(outcome.error, NetworkRequest::timedOutText);
        QCOMPARE(outcome.taken, QByteArray());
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
        auto *page = new QObject;
        auto task = NetworkRequest::getFor<Json>(_server.url(QStringLiteral("/api/slow")).toString(),
                                                 NetworkRequest::defaultTimeout, page);
        QTRY_COMPARE(_server.requests().size(), 1);
        delete page;
        bool ownerGone = false;
        try {
            awaitTask(std::move(task));
        } catch (const OwnerGone &) {
            ownerGone = true;
        }
        QVERIFY(ownerGone);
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
        for (const bool plain : { false, true }) {
            const Outcome outcome = awaitTask(request(
                QStringLiteral("POST"), QStringLiteral("http://api.brightpath.example/api/x"), Json::object(), plain));
            QCOMPARE(outcome.error, NetworkRequest::connectionText);
            QCOMPARE(outcome.taken, QByteArray());
        }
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

        const QString url = QStringLiteral("https://127.0.0.1:%1/api/offline-app/register").arg(server.serverPort());
        const ServerResult<Json> result = awaitTask(NetworkRequest::postFor<Json>(url, Json { { "name", "Ada" } }));
        QCOMPARE(result.error, NetworkRequest::connectionText);
        QVERIFY(!result.ok());
        // The handshake never completed, so the body never left the client.
        QVERIFY(!server.received.contains("Ada"));
    }
};

BP_TEST_MAIN(TestNetworkRequest)
#include "test_network_request.moc"
