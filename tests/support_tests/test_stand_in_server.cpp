/*
 * Scripts answers on a local HTTP server, fetches them with QNetworkAccessManager, and checks both
 * what the client receives and what the server recorded. Each test starts its server first,
 * because the port in the request address is known only then, and scripts a path before asking for
 * it. waitFor turns the asynchronous reply into a step of the test by running the event loop until
 * the reply has finished.
 */
#include "stand_in_server.h"
#include "test_registry.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class TestStandInServer : public QObject
{
    Q_OBJECT

    QNetworkReply *waitFor(QNetworkReply *reply)
    {
        QSignalSpy finished(reply, &QNetworkReply::finished);
        // A finished reply does not emit finished again, so waiting for it would use up the whole
        // 10 seconds.
        if (!reply->isFinished())
            finished.wait(10000);
        // Also reached when the wait timed out, so the reply may be unfinished and the caller has
        // to check it. The caller owns it.
        return reply;
    }

private slots:
    void servesScriptedAnswersAndRecordsPostBodies()
    {
        StandInServer server;
        QVERIFY(server.start());
        QVERIFY(server.url().host() == QLatin1String("127.0.0.1"));
        // Scripted by path alone: the request below adds a query and still gets this answer.
        server.on(QStringLiteral("/api/offline-app/register"),
                  StandInServer::Reply::json(R"({"success":true,"message":"ok"})", 201));

        QNetworkAccessManager manager;
        QNetworkRequest request(server.url(QStringLiteral("/api/offline-app/register?partner=brightpath&x=a%20b")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        // Byte for byte: non-ASCII text, a NUL and CR/LF must come through untouched.
        const QByteArray body = QByteArray("{\"name\":\"Adaeze \xC3\x92\",\"z\":1}\r\n") + QByteArray(1, '\0') + "end";
        // The manager is the parent of its replies. The unique_ptr is declared after it and so
        // destroyed before it, which keeps the reply from being deleted twice.
        std::unique_ptr<QNetworkReply> reply(waitFor(manager.post(request, body)));

        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
        QCOMPARE(reply->readAll(), QByteArray(R"({"success":true,"message":"ok"})"));
        QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(),
                 QStringLiteral("application/json; charset=utf-8"));

        QCOMPARE(server.requests().size(), 1);
        const auto &seen = server.requests().first();
        QCOMPARE(seen.method, QByteArray("POST"));
        QCOMPARE(seen.path, QStringLiteral("/api/offline-app/register"));
        QCOMPARE(seen.query.queryItemValue(QStringLiteral("partner")), QStringLiteral("brightpath"));
        QCOMPARE(seen.query.queryItemValue(QStringLiteral("x"), QUrl::FullyDecoded), QStringLiteral("a b"));
        QCOMPARE(seen.header("content-type"), QByteArray("application/json"));
        QCOMPARE(seen.body, body);
    }

    void unscriptedPathsAnswer404AndSequencesAdvance()
    {
        StandInServer server;
        QVERIFY(server.start());
        // The last answer of a sequence repeats once the list is used up: three requests get
        // first, second, second with 200, 500, 500.
        server.onSequence(QStringLiteral("/seq"),
                          { StandInServer::Reply::json("first"), StandInServer::Reply::json("second", 500) });
        QNetworkAccessManager manager;

        std::unique_ptr<QNetworkReply> missing(
            waitFor(manager.get(QNetworkRequest(server.url(QStringLiteral("/nothing"))))));
        QCOMPARE(missing->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);

        QList<QByteArray> bodies;
        QList<int> statuses;
        for (int i = 0; i < 3; ++i) {
            std::unique_ptr<QNetworkReply> reply(
                waitFor(manager.get(QNetworkRequest(server.url(QStringLiteral("/seq"))))));
            bodies << reply->readAll();
            statuses << reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        }
        QCOMPARE(bodies, (QList<QByteArray> { "first", "second", "second" }));
        QCOMPARE(statuses, (QList<int> { 200, 500, 500 }));
        // One request for the unscripted path and three for the sequence: a request answered with
        // 404 is recorded too.
        QCOMPARE(server.requests().size(), 4);
    }

    void delaysAndDropsAnswers()
    {
        StandInServer server;
        QVERIFY(server.start());
        StandInServer::Reply slow = StandInServer::Reply::json("{}");
        slow.delayMs = 300;
        server.on(QStringLiteral("/slow"), slow);
        StandInServer::Reply dropped;
        dropped.drop = true;
        server.on(QStringLiteral("/drop"), dropped);
        QNetworkAccessManager manager;

        // A timer of 250 ms started before the request goes off before the delayed answer ends (an
        // answer not held back ends within a few rounds of events).
        QTimer mark;
        mark.setSingleShot(true);
        mark.setTimerType(Qt::PreciseTimer);
        QSignalSpy marked(&mark, &QTimer::timeout);
        // Started before the request is sent, so the 250 ms end at least 50 ms before an answer
        // held back for 300 ms can.
        mark.start(250);
        QNetworkReply *slowReply = manager.get(QNetworkRequest(server.url(QStringLiteral("/slow"))));
        bool markedFirst = false;
        // Notes the order at the moment the reply finishes. Looking at the spy after waitFor would
        // not tell which of the two came first.
        connect(slowReply, &QNetworkReply::finished, this, [&] { markedFirst = marked.size() == 1; });
        std::unique_ptr<QNetworkReply> reply(waitFor(slowReply));
        QVERIFY(reply->isFinished());
        QVERIFY(markedFirst);
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->readAll(), QByteArray("{}"));

        std::unique_ptr<QNetworkReply> gone(waitFor(manager.get(QNetworkRequest(server.url(QStringLiteral("/drop"))))));
        // Which error it is does not matter here. A reply that merely hung until waitFor gave up
        // would still report NoError and fail this check.
        QVERIFY(gone->error() != QNetworkReply::NoError);
    }
};

BP_TEST_GUILESS_MAIN(TestStandInServer)
#include "test_stand_in_server.moc"
