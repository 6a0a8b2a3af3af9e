// The transfer of one file: only a whole answer with status 200 becomes the target; every failure
// leaves no part file and an existing target untouched; progress only with a known length.
#include "await_task.h"
#include "content_fixtures.h"
#include "http_encoding.h"
#include "stand_in_server.h"
#include "content/download/download_file.h"
#include "core_waits.h"
#include "fake_time.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// What the callbacks saw.
struct Seen
{
    int starts = 0;
    int successes = 0;
    QStringList errors;
    QList<DownloadFile::Failure> failures; // the kind of each error
    QList<double> progress;
};

DownloadFile::Callbacks transferCallbacks(Seen &seen)
{
    DownloadFile::Callbacks callbacks;
    callbacks.onStart = [&seen] { ++seen.starts; };
    callbacks.onSuccess = [&seen] { ++seen.successes; };
    callbacks.onError = [&seen](const QString &error, DownloadFile::Failure failure) {
        seen.errors << error;
        seen.failures << failure;
    };
    callbacks.onProgress = [&seen](double percent) { seen.progress << percent; };
    return callbacks;
}

QByteArray body()
{
    QByteArray bytes;
    for (int i = 0; i < 200000; ++i)
        bytes.append(char('a' + i % 26));
    return bytes;
}

} // namespace

class TestDownloadFile : public QObject
{
    Q_OBJECT

    StandInServer _server;
    std::unique_ptr<QTemporaryDir> _dir;

    QString target() const { return _dir->filePath("zips/3/31.zip"); }
    // An earlier download of the target: "earlier".
    bool writeEarlierTarget() const
    {
        QDir().mkpath(QFileInfo(target()).absolutePath());
        QFile old(target());
        return old.open(QIODevice::WriteOnly) && old.write("earlier") == 7;
    }

private slots:
    void initTestCase() { QVERIFY(_server.start()); }
    void init()
    {
        _dir = std::make_unique<QTemporaryDir>();
        DownloadFile::instance().setInactivityLimit(DownloadFile::defaultInactivityLimit);
        DownloadFile::instance().setTimeLimit(DownloadFile::defaultBaseTime, DownloadFile::defaultMinimumRate);
        DownloadFile::instance().setByteLimit(DownloadFile::defaultByteLimit);
        DownloadFile::instance().setRateFloor(DownloadFile::defaultRateFloor, DownloadFile::defaultRateWindow);
        DownloadFile::instance().setTotalTimeLimit(DownloadFile::defaultTotalTimeLimit);
    }

    void wholeAnswerBecomesTheTarget()
    {
        StandInServer::Reply reply;
        reply.body = body();
        _server.on("/ok", reply);
        Seen seen;
        awaitTask(DownloadFile::instance().run(_server.url("/ok").toString(), _dir->filePath("zips"), target(),
                                               transferCallbacks(seen)));
        QCOMPARE(seen.starts, 1);
        QCOMPARE(seen.successes, 1);
        QVERIFY(seen.errors.isEmpty());
        QCOMPARE(fileContents(target()), body());
        QVERIFY(!QFile::exists(DownloadFile::partPath(target())));
        QVERIFY(!seen.progress.isEmpty());
        QCOMPARE(seen.progress.last(), 100.0);
    }

    void withoutLengthNoProgress()
    {
        StandInServer::Reply reply;
        reply.body = body();
        reply.noLength = true;
        _server.on("/nolength", reply);
        Seen seen;
        awaitTask(DownloadFile::instance().run(_server.url("/nolength").toString(), _dir->filePath("zips"), target(),
                                               transferCallbacks(seen)));
        QCOMPARE(seen.successes, 1);
        QVERIFY(seen.progress.isEmpty());
        QCOMPARE(fileContents(target()), body());
    }

    // Only an answer without a length ends where the server closed the connection: the caller's
    // check of the file tells a whole one from one closed short, and the latter fails as a cut-off
    // transfer does, an earlier target left as it was.
    void answerWithoutLengthIsCheckedWhole_data()
    {
        QTest::addColumn<bool>("noLength");
        QTest::addColumn<bool>("whole"); // what the check says
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("no length, whole") << true << true << true;
        QTest::newRow("no length, closed short") << true << false << false;
        QTest::newRow("length announced and brought") << false << false << true;
    }

    void answerWithoutLengthIsCheckedWhole()
    {
        QFETCH(bool, noLength);
        QFETCH(bool, whole);
        QFETCH(bool, succeeds);
        StandInServer::Reply reply;
        reply.body = body();
        reply.noLength = noLength;
        _server.on("/checked", reply);
        QVERIFY(writeEarlierTarget());

        Seen seen;
        QByteArray checked;
        DownloadFile::Callbacks callbacks = transferCallbacks(seen);
        callbacks.isWhole = [&checked, whole](const QString &path) {
            checked = fileContents(path);
            return whole;
        };
        awaitTask(DownloadFile::instance().run(_server.url("/checked").toString(), _dir->filePath("zips"), target(),
                                               std::move(callbacks)));
        QCOMPARE(seen.successes, succeeds ? 1 : 0);
        QCOMPARE(seen.failures, succeeds ? QList<DownloadFile::Failure>() : QList { DownloadFile::Failure::quick });
        // The check reads the whole file that arrived, before it replaces the target.
        QCOMPARE(checked, noLength ? body() : QByteArray());
        QCOMPARE(fileContents(target()), succeeds ? body() : QByteArray("earlier"));
        QVERIFY(!QFile::exists(DownloadFile::partPath(target())));
    }

    void failuresLeaveNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<qsizetype>("cutOff");
        QTest::addColumn<qsizetype>("stall");
        QTest::addColumn<bool>("drop");
        QTest::newRow("404") << "/f404" << 404 << qsizetype(-1) << qsizetype(-1) << false;
        QTest::newRow("302") << "/f302" << 302 << qsizetype(-1) << qsizetype(-1) << false;
        QTest::newRow("500") << "/f500" << 500 << qsizetype(-1) << qsizetype(-1) << false;
        QTest::newRow("cut off") << "/fcut" << 200 << qsizetype(70000) << qsizetype(-1) << false;
        QTest::newRow("stalled") << "/fstall" << 200 << qsizetype(-1) << qsizetype(70000) << false;
        QTest::newRow("dropped") << "/fdrop" << 200 << qsizetype(-1) << qsizetype(-1) << true;
        QTest::newRow("chunked, cut off") << "/fchunkcut" << 200 << qsizetype(70000) << qsizetype(-1) << false;
    }

    void failuresLeaveNothing()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(qsizetype, cutOff);
        QFETCH(qsizetype, stall);
        QFETCH(bool, drop);
        StandInServer::Reply reply;
        reply.status = status;
        reply.body = body();
        reply.cutOffAfter = cutOff;
        reply.stallAfter = stall;
        reply.drop = drop;
        reply.chunked = path == QLatin1String("/fchunkcut");
        if (status == 302)
            reply.headers.append({ "Location", _server.url("/ok").toEncoded() });
        _server.on(path, reply);
        StandInServer::Reply good;
        good.body = "redirected";
        _server.on("/ok", good);
        DownloadFile::instance().setInactivityLimit(std::chrono::milliseconds(400));

        // An earlier download of the same file stays as it was.
        QVERIFY(writeEarlierTarget());

        Seen seen;
        _server.clearRequests();
        awaitTask(DownloadFile::instance().run(_server.url(path).toString(), _dir->filePath("zips"), target(),
                                               transferCallbacks(seen)),
                  std::chrono::seconds(10));
        QCOMPARE(seen.successes, 0);
        QCOMPARE(seen.errors.size(), 1);
        QVERIFY(!QFile::exists(DownloadFile::partPath(target())));
        QCOMPARE(fileContents(target()), QByteArray("earlier"));
        // A redirect is not followed. (Qt may send a request again on a fresh connection after the
        // server closed one, also a request of the row before; none goes to the redirect target.)
        for (const StandInServer::Request &request : _server.requests())
            QVERIFY(request.path != QStringLiteral("/ok"));
    }

    // A server that trickles the file a byte at a time, never stalling, holds the transfer only
    // until its time limit: one second plus the announced length at 100 bytes a second here. A
    // byte comes every 100 ms of fake time, taken in (on disk) before the time moves on.
    void tricklingTransferEndsAtItsTimeLimit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("limitMs");
        QTest::newRow("200 bytes") << 200 << 3000;
        QTest::newRow("400 bytes") << 400 << 5000;
    }

    void tricklingTransferEndsAtItsTimeLimit()
    {
        QFETCH(int, size);
        QFETCH(int, limitMs);
        FakeTimerFactory timers;
        DownloadFile::instance().setTimeLimit(std::chrono::milliseconds(1000), 100);
        StandInServer server;
        QVERIFY(server.start());
        StandInServer::Reply reply;
        reply.body = body().left(size);
        reply.paced = true;
        server.on("/trickle", reply);
        Seen seen;
        QCoro::Task<void> transfer = DownloadFile::instance().run(
            server.url("/trickle").toString(), _dir->filePath("zips"), target(), transferCallbacks(seen));
        QTRY_COMPARE(server.requests().size(), 1);
        const QString part = DownloadFile::partPath(target());
        qint64 arrived = 0;
        for (int at = 0; at < limitMs - 1;) {
            server.release(1);
            ++arrived;
            QTRY_COMPARE(QFileInfo(part).size(), arrived);
            const int step = std::min(100, limitMs - 1 - at);
            timers.advance(std::chrono::milliseconds(step));
            at += step;
            QVERIFY(waitPostedEvents());
            QVERIFY2(seen.errors.isEmpty(),
                     qPrintable(QStringLiteral("at %1 ms: %2").arg(at).arg(seen.errors.join(' '))));
        }
        timers.advance(std::chrono::milliseconds(1));
        awaitTask(std::move(transfer));
        QCOMPARE(seen.successes, 0);
        QCOMPARE(seen.errors,
                 QStringList { QStringLiteral("not received within its time limit of %1 ms (%2 bytes arrived)")
                                   .arg(limitMs)
                                   .arg(arrived) });
        QVERIFY(!QFile::exists(target()));
        QVERIFY(!QFile::exists(part));
        QTRY_COMPARE(server.openConnections(), 0);
    }

    // Every window of a transfer must bring the floor's bytes: a server that sends below the floor
    // ends the transfer as the window closes, long before its time limit; one that keeps to the
    // floor goes on window after window to the end. 40 bytes of the 100 come in each second of fake
    // time, taken in (on disk) before the window closes.
    void transferBelowTheRateFloorEnds_data()
    {
        QTest::addColumn<qint64>("floor"); // bytes a second, over windows of a second
        QTest::addColumn<bool>("kept");
        QTest::newRow("far below the floor") << qint64(10000) << false;
        QTest::newRow("a byte below the floor") << qint64(41) << false;
        QTest::newRow("at the floor") << qint64(40) << true;
    }

    void transferBelowTheRateFloorEnds()
    {
        QFETCH(qint64, floor);
        QFETCH(bool, kept);
        FakeTimerFactory timers;
        DownloadFile::instance().setRateFloor(floor, std::chrono::milliseconds(1000));
        constexpr qsizetype perWindow = 40;
        StandInServer server;
        QVERIFY(server.start());
        StandInServer::Reply reply;
        reply.body = body().left(100);
        reply.paced = true;
        server.on("/floor", reply);
        Seen seen;
        QCoro::Task<void> transfer = DownloadFile::instance().run(
            server.url("/floor").toString(), _dir->filePath("zips"), target(), transferCallbacks(seen));
        QTRY_COMPARE(server.requests().size(), 1);
        const QString part = DownloadFile::partPath(target());
        qint64 sent = 0;
        // The windows that leave the transfer under way; the last bytes then end it.
        while (sent + perWindow < reply.body.size()) {
            server.release(perWindow);
            sent += perWindow;
            QTRY_COMPARE(QFileInfo(part).size(), sent);
            timers.advance(std::chrono::milliseconds(999));
            QVERIFY(waitPostedEvents());
            QVERIFY(seen.errors.isEmpty());
            timers.advance(std::chrono::milliseconds(1));
            if (!kept)
                break;
            QVERIFY(waitPostedEvents());
            QVERIFY2(seen.errors.isEmpty(), qPrintable(seen.errors.join(' ')));
        }
        if (kept)
            server.release(reply.body.size() - sent);
        awaitTask(std::move(transfer));
        if (kept) {
            QCOMPARE(seen.successes, 1);
            QCOMPARE(fileContents(target()), body().left(100));
            return;
        }
        QCOMPARE(seen.successes, 0);
        QCOMPARE(
            seen.errors,
            QStringList { QStringLiteral("less than %1 bytes a second over 1000 ms (40 bytes arrived)").arg(floor) });
        QVERIFY(!QFile::exists(target()));
        QVERIFY(!QFile::exists(part));
        QTRY_COMPARE(server.openConnections(), 0);
    }

    // A server that sends a little more than the rate floor (1 130 bytes a second, fake time kept
    // in step with the bytes the client has taken in) holds a transfer only until its time limit:
    // the declared size (the smaller of the caller's and the answer's length) at the minimum rate
    // plus the base time, or with no size declared the total time limit, and never past the total
    // time limit (a catalogue's size of 9 GiB would give 27 days); neither the rate floor (1 024
    // bytes a second over a minute) nor the inactivity limit ends it first. The connection is
    // closed when it ends.
    void slowTransferEndsAtItsLimit_data()
    {
        QTest::addColumn<qint64>("declaredSize"); // the caller's; 0: none
        QTest::addColumn<bool>("announced");      // the answer tells its length
        QTest::addColumn<int>("limitSeconds");
        // 60 s + 400 000 bytes at 4 096 bytes a second = 157.7 s.
        QTest::newRow("the catalogue's size, no length") << qint64(400000) << false << 158;
        QTest::newRow("no size declared, no length") << qint64(0) << false << 200;
        QTest::newRow("the answer's length") << qint64(0) << true << 158;
        QTest::newRow("the answer's length below the catalogue's 9 GiB") << (qint64(9) << 30) << true << 158;
        QTest::newRow("the catalogue's 9 GiB, no length") << (qint64(9) << 30) << false << 200;
    }

    void slowTransferEndsAtItsLimit()
    {
        QFETCH(qint64, declaredSize);
        QFETCH(bool, announced);
        QFETCH(int, limitSeconds);
        FakeTimerFactory timers;
        DownloadFile::instance().setTotalTimeLimit(std::chrono::seconds(200));
        constexpr qsizetype perSecond = 1130;
        StandInServer server;
        QVERIFY(server.start());
        StandInServer::Reply reply;
        reply.body = QByteArray(400000, 'z');
        reply.noLength = !announced;
        reply.paced = true;
        server.on("/slow", reply);
        Seen seen;
        const std::optional<qint64> declared = declaredSize > 0 ? std::optional(declaredSize) : std::nullopt;
        QCoro::Task<void> transfer = DownloadFile::instance().run(
            server.url("/slow").toString(), _dir->filePath("zips"), target(), transferCallbacks(seen), declared);
        QTRY_COMPARE(server.requests().size(), 1);
        // Each second of fake time brings a second's bytes, taken in (on disk) before it begins.
        const QString part = DownloadFile::partPath(target());
        int seconds = 0;
        while (!transfer.isReady() && seconds < 400) {
            server.release(perSecond);
            QTRY_COMPARE(QFileInfo(part).size(), qint64(seconds + 1) * perSecond);
            timers.advance(std::chrono::seconds(1));
            ++seconds;
            QVERIFY(waitPostedEvents());
        }
        awaitTask(std::move(transfer));
        QCOMPARE(seconds, limitSeconds);
        QCOMPARE(seen.successes, 0);
        QCOMPARE(seen.errors.size(), 1);
        QVERIFY2(seen.errors.first().startsWith(QStringLiteral("not received within its time limit")),
                 qPrintable(seen.errors.first()));
        QVERIFY(!QFile::exists(target()));
        QVERIFY(!QFile::exists(part));
        QTRY_COMPARE(server.openConnections(), 0);
    }

    // A transfer ends as it passes its declared size: an answer without a length that brings more
    // than the caller's size fails (and closes its connection); one of exactly that size is kept.
    void transferPastItsDeclaredSizeEnds_data()
    {
        QTest::addColumn<int>("bodySize");
        QTest::addColumn<bool>("kept");
        QTest::newRow("200 000 bytes declared 50 000") << 200000 << false;
        QTest::newRow("50 001 bytes declared 50 000") << 50001 << false;
        QTest::newRow("50 000 bytes declared 50 000") << 50000 << true;
        QTest::newRow("40 000 bytes declared 50 000") << 40000 << true;
    }

    void transferPastItsDeclaredSizeEnds()
    {
        QFETCH(int, bodySize);
        QFETCH(bool, kept);
        StandInServer server;
        QVERIFY(server.start());
        StandInServer::Reply reply;
        reply.body = body().left(bodySize);
        reply.noLength = true;
        server.on("/past", reply);
        Seen seen;
        awaitTask(DownloadFile::instance().run(server.url("/past").toString(), _dir->filePath("zips"), target(),
                                               transferCallbacks(seen), qint64(50000)));
        if (kept) {
            QCOMPARE(seen.successes, 1);
            QCOMPARE(fileContents(target()), body().left(bodySize));
            return;
        }
        QCOMPARE(seen.successes, 0);
        QCOMPARE(seen.errors, QStringList { QStringLiteral("more than its declared size of 50000 bytes") });
        QVERIFY(!QFile::exists(target()));
        QVERIFY(!QFile::exists(DownloadFile::partPath(target())));
        QTRY_COMPARE(server.openConnections(), 0);
    }

    // An answer that announces more than the caller's size (the catalogue's) ends at its headers,
    // whatever it sends: a trickle announcing 400 000 bytes for a subject of 100 000 does not get
    // the limit of the larger size. Nothing of it is kept and the trickle's connection is closed.
    void announcedLengthPastTheCallersSizeEnds_data()
    {
        QTest::addColumn<int>("bodySize");
        QTest::addColumn<bool>("paced");
        QTest::newRow("a trickle announcing 400 000 bytes") << 400000 << true;
        QTest::newRow("a whole answer of 100 001 bytes") << 100001 << false;
    }

    void announcedLengthPastTheCallersSizeEnds()
    {
        QFETCH(int, bodySize);
        QFETCH(bool, paced);
        FakeTimerFactory timers;
        StandInServer server;
        QVERIFY(server.start());
        StandInServer::Reply reply;
        reply.body = QByteArray(bodySize, 'z');
        reply.paced = paced;
        server.on("/announced", reply);
        Seen seen;
        QCoro::Task<void> transfer =
            DownloadFile::instance().run(server.url("/announced").toString(), _dir->filePath("zips"), target(),
                                         transferCallbacks(seen), qint64(100000));
        QTRY_COMPARE(server.requests().size(), 1);
        if (paced)
            server.release(1130);
        // No time passes: only the headers end it.
        QTRY_VERIFY_WITH_TIMEOUT(transfer.isReady(), 20000);
        awaitTask(std::move(transfer));
        QCOMPARE(seen.successes, 0);
        QCOMPARE(seen.errors, QStringList { QStringLiteral("more than its declared size of 100000 bytes") });
        QVERIFY(!QFile::exists(target()));
        QVERIFY(!QFile::exists(DownloadFile::partPath(target())));
        // A trickle's connection is closed; a whole answer's may stay for the next request.
        if (paced)
            QTRY_COMPARE(server.openConnections(), 0);
    }

    // A transfer that ends before its answer does (nothing received for the inactivity limit, its
    // time limit, a minute below the rate floor) closes its connection: the server, which would
    // hold it open, sees it closed. The failure says what the transfer cost, not which limit
    // ended it: the stall ran for the inactivity limit (its caller then gives up on that server's
    // other transfers); the time limit and the rate floor ended theirs sooner than that here.
    void endedTransfersCloseTheirConnections_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<DownloadFile::Failure>("failure");
        QTest::newRow("nothing received") << "stalled" << DownloadFile::Failure::heldLong;
        QTest::newRow("time limit, within an inactivity limit of an hour") << "slow" << DownloadFile::Failure::quick;
        QTest::newRow("below the rate floor within a second") << "floor" << DownloadFile::Failure::quick;
    }

    void endedTransfersCloseTheirConnections()
    {
        QFETCH(QString, end);
        QFETCH(DownloadFile::Failure, failure);
        FakeTimerFactory timers;
        StandInServer server;
        QVERIFY(server.start());
        StandInServer::Reply reply;
        reply.body = body();
        if (end == QLatin1String("stalled"))
            reply.stallAfter = 1000;
        else
            reply.paced = true; // no more than the test hands on
        server.on("/held", reply);
        // Only the limit of the row ends the transfer.
        DownloadFile::instance().setRateFloor(0, DownloadFile::defaultRateWindow);
        if (end == QLatin1String("slow"))
            DownloadFile::instance().setInactivityLimit(std::chrono::hours(1));
        if (end == QLatin1String("floor"))
            DownloadFile::instance().setRateFloor(10000, std::chrono::milliseconds(1000));
        Seen seen;
        QCoro::Task<void> transfer = DownloadFile::instance().run(
            server.url("/held").toString(), _dir->filePath("zips"), target(), transferCallbacks(seen));
        QTRY_COMPARE(server.requests().size(), 1);
        server.release(1000);
        // The headers and the first bytes have come (on disk once taken in).
        QTRY_COMPARE(QFileInfo(DownloadFile::partPath(target())).size(), qint64(1000));
        QCOMPARE(server.openConnections(), 1);
        QString reason;
        if (end == QLatin1String("stalled")) {
            timers.advance(DownloadFile::defaultInactivityLimit);
            reason = QStringLiteral("nothing received");
        } else if (end == QLatin1String("slow")) {
            timers.advance(DownloadFile::instance().timeLimitFor(body().size()));
            reason = QStringLiteral("not received within its time limit");
        } else {
            timers.advance(std::chrono::milliseconds(1000));
            reason = QStringLiteral("less than 10000 bytes a second");
        }
        awaitTask(std::move(transfer));
        QCOMPARE(seen.successes, 0);
        QCOMPARE(seen.errors.size(), 1);
        QVERIFY2(seen.errors.first().startsWith(reason), qPrintable(seen.errors.first()));
        QCOMPARE(seen.failures, QList<DownloadFile::Failure> { failure });
        QTRY_COMPARE(server.openConnections(), 0);
    }

    // A file compressed for the transfer at a ratio no zip has (1 GiB of zeros sent as about 1 MB,
    // trickled, every limit of the transfer far off) fails at once, the part file gone, and its
    // connection is closed before the server has sent it.
    void compressedBombFailsAtOnce_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::newRow("gzip") << QByteArray("gzip");
        QTest::newRow("deflate") << QByteArray("deflate");
    }

    void compressedBombFailsAtOnce()
    {
        QFETCH(QByteArray, encoding);
        const QByteArray bomb = httpEncodedZeros(1024, encoding);
        const StandInServer::Reply reply = trickledEncodedAnswer(bomb, encoding);
        StandInServer server;
        QVERIFY(server.start());
        server.on("/bomb", reply);
        DownloadFile::instance().setRateFloor(0, DownloadFile::defaultRateWindow);
        DownloadFile::instance().setInactivityLimit(std::chrono::hours(1));
        DownloadFile::instance().setTimeLimit(std::chrono::hours(1), DownloadFile::defaultMinimumRate);
        DownloadFile::instance().setTotalTimeLimit(std::chrono::hours(1));
        // Ended once: Qt warns of an error after its own.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("only be called once")));
        Seen seen;
        awaitTask(DownloadFile::instance().run(server.url("/bomb").toString(), _dir->filePath("zips"), target(),
                                               transferCallbacks(seen)));
        QCOMPARE(seen.successes, 0);
        QCOMPARE(seen.errors.size(), 1);
        QVERIFY2(seen.errors.first().startsWith(
                     QStringLiteral("its %1 transfer encoding decodes past").arg(QString::fromLatin1(encoding))),
                 qPrintable(seen.errors.first()));
        QVERIFY(!QFile::exists(target()));
        QVERIFY(!QFile::exists(DownloadFile::partPath(target())));
        QTRY_COMPARE(server.openConnections(), 0);
        QVERIFY2(server.bytesSent() < bomb.size() / 4,
                 qPrintable(QStringLiteral("%1 of %2 bytes sent").arg(server.bytesSent()).arg(bomb.size())));
    }

    // A transfer takes at most the byte limit, announced or not.
    void transferPastTheByteLimitFails_data()
    {
        QTest::addColumn<bool>("announced");
        QTest::newRow("length announced") << true;
        QTest::newRow("length not announced") << false;
    }

    void transferPastTheByteLimitFails()
    {
        QFETCH(bool, announced);
        DownloadFile::instance().setByteLimit(100000);
        StandInServer::Reply reply;
        reply.body = body();
        reply.noLength = !announced;
        _server.on("/large", reply);
        Seen seen;
        awaitTask(DownloadFile::instance().run(_server.url("/large").toString(), _dir->filePath("zips"), target(),
                                               transferCallbacks(seen)));
        QCOMPARE(seen.successes, 0);
        QCOMPARE(seen.errors, QStringList { QStringLiteral("larger than 100000 bytes") });
        QVERIFY(!QFile::exists(target()));
        QVERIFY(!QFile::exists(DownloadFile::partPath(target())));
    }

    void refusedAddressesAreNotContacted_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("plain http to another host") << "http://192.0.2.1/file.zip";
        QTest::newRow("ftp") << "ftp://127.0.0.1/file.zip";
        QTest::newRow("not an address") << "::";
    }

    void refusedAddressesAreNotContacted()
    {
        QFETCH(QString, url);
        Seen seen;
        awaitTask(DownloadFile::instance().run(url, _dir->filePath("zips"), target(), transferCallbacks(seen)));
        QCOMPARE(seen.errors.size(), 1);
        QVERIFY(!QFile::exists(target()));
        QVERIFY(!QFile::exists(DownloadFile::partPath(target())));
    }

    // The new file takes the place of the old one in one step: the folder never sees the target
    // removed, only the part file renamed onto it.
    void replaceIsOneRename()
    {
        StandInServer::Reply reply;
        reply.body = body();
        _server.on("/ok", reply);
        QVERIFY(writeEarlierTarget());

        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(QFileInfo(target()).absolutePath()).constData(),
                                    IN_DELETE | IN_MOVED_TO)
                >= 0);
        Seen seen;
        awaitTask(DownloadFile::instance().run(_server.url("/ok").toString(), _dir->filePath("zips"), target(),
                                               transferCallbacks(seen)));
        QStringList events;
        alignas(inotify_event) char buffer[8192];
        for (ssize_t length; (length = ::read(watch, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                events << QStringLiteral("%1 %2").arg(event->mask & IN_DELETE ? "deleted" : "moved to",
                                                      QString::fromUtf8(event->len ? event->name : ""));
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
        ::close(watch);
        QCOMPARE(seen.successes, 1);
        QCOMPARE(fileContents(target()), body());
        QCOMPARE(events, QStringList { QStringLiteral("moved to 31.zip") });
    }

    // A part file someone replaced by a symbolic link is not written through: the link's target
    // stays as it was, and the download fails.
    void partFileLinkIsNotFollowed()
    {
        StandInServer::Reply reply;
        reply.body = body();
        _server.on("/ok", reply);
        const QString elsewhere = _dir->filePath("elsewhere.txt");
        QFile other(elsewhere);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("untouched");
        other.close();
        QDir().mkpath(QFileInfo(target()).absolutePath());
        QVERIFY(QFile::link(elsewhere, DownloadFile::partPath(target())));

        Seen seen;
        awaitTask(DownloadFile::instance().run(_server.url("/ok").toString(), _dir->filePath("zips"), target(),
                                               transferCallbacks(seen)));
        QCOMPARE(seen.successes, 0);
        QCOMPARE(seen.errors.size(), 1);
        QCOMPARE(fileContents(elsewhere), QByteArray("untouched"));
        QVERIFY(!QFile::exists(target()));
    }

    void closedPortFails()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        Seen seen;
        awaitTask(DownloadFile::instance().run(QStringLiteral("http://127.0.0.1:%1/x.zip").arg(port),
                                               _dir->filePath("zips"), target(), transferCallbacks(seen)));
        QCOMPARE(seen.errors.size(), 1);
        QVERIFY(!QFile::exists(DownloadFile::partPath(target())));
    }
};

BP_TEST_GUILESS_MAIN(TestDownloadFile)
#include "test_download_file.moc"
