/*
 * Checks how a centre's branding is fetched, kept and used. It works on three levels: the start-up
 * check as a whole against a local StandInServer, a single logo download with its limits, and
 * CustomParam choosing between the centre's values and the edition's. The server and the home
 * folder last for the whole class, while the box store and preferences are made anew by init() for
 * each test row. Downloads that may fail usually start from a black picture already on disk, so
 * the bytes found afterwards tell whether the old file was kept or replaced.
 */
#include "await_task.h"
#include "declared_pictures.h"
#include "http_encoding.h"
#include "core/custom/custom_param.h"
#include "core/custom/customization_handler.h"
#include "core/custom/download_image.h"
#include "core/init/app_settings.h"
#include "core/network/network_request.h"
#include "core/partners/partner_params.h"
#include "fake_time.h"
#include "resident_memory.h"
#include "stand_in_server.h"
#include "storage/boxes/box_store.h"
#include "storage/prefs/pref_service.h"
#include "model/packages/package_stores.h"
#include "storage/storage_install.h"
#include "test_registry.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Lets a Reply be a column of test data, which is carried in a QVariant. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(StandInServer::Reply)

namespace {

// A small valid picture of one colour. The same colour gives the same bytes, so files can be
// compared whole, and different colours tell the old picture from the new one.
QByteArray pngBytes(QColor colour = Qt::red)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes straight into bytes, and must be open before the image is saved to it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A file that cannot be opened reads as empty, the same as an empty file. Callers compare with a
// picture's bytes, so a missing file still fails the comparison.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The program's transfer of url under way (its network client's replies are its children), or nullptr.
QNetworkReply *runningReply(const QUrl &url)
{
    for (QNetworkReply *reply : NetworkRequest::accessManager().findChildren<QNetworkReply *>()) {
        // A finished reply can remain a child until it is deleted, so an earlier transfer of the
        // same address must not be taken for the current one.
        if (reply->isRunning() && reply->url() == url)
            return reply;
    }
    return nullptr;
}

// Status and content type are free of the body, so a valid picture can come with a 404 and a page
// of HTML with a 200.
StandInServer::Reply imageReply(int status, const QByteArray &body, const QByteArray &type = "image/png")
{
    StandInServer::Reply reply;
    reply.status = status;
    reply.body = body;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), type));
    return reply;
}

}

// Qt Test calls initTestCase() once, and init() and cleanup() around each test, or around each row
// of a test that has data.
class TestCustomization : public QObject
{
    Q_OBJECT

    QTemporaryDir _home;
    // Folder of the box store, new for each row, so nothing saved by one row is found by the next.
    std::unique_ptr<QTemporaryDir> _boxes;
    // The store and the preferences are owned here, while the rest of the program reaches them
    // through setInstance() as plain pointers. They must therefore stay alive until cleanup() has
    // taken those pointers back.
    std::unique_ptr<BoxStore> _store;
    std::unique_ptr<PrefService> _prefs;
    // Shared by the whole class. init() clears the list of requests, so that requestedPaths()
    // tells of the current row alone.
    StandInServer _server;

    // Comparing this list with an expected one checks the number and order of the requests as well
    // as their paths.
    QStringList requestedPaths() const
    {
        QStringList paths;
        for (const auto &request : _server.requests())
            paths << request.path;
        return paths;
    }

    // Read back through the preferences, so it shows what was saved; null when there is no centre.
    std::shared_ptr<Center> storedCenter() { return awaitTask(_prefs->center()); }

private slots:
    void initTestCase()
    {
        QVERIFY(_home.isValid());
        // Keep the edition folder (and the logo in it) inside this test's own folder.
        qputenv("HOME", _home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", _home.filePath(QStringLiteral("config")).toUtf8());
        // Fixes the edition for the whole class; firstStart() expects this name in the request's
        // body.
        PartnerParams::_partner = QStringLiteral("brightpath");
        QVERIFY(_server.start());
        // The address holds the port the server listens on, so the server has to be started first.
        qputenv("BP_MAIN_SERVER", _server.url(QStringLiteral("/")).toString().toUtf8());
        // init() deletes the file at this path, so the path is first shown to lie inside the
        // temporary home and not in the user's own.
        QVERIFY(CustomizationHandler::getFilePath().startsWith(_home.path()));
        // The name is fixed and says nothing of the format: the tests keep PNG data in this .jpg
        // file.
        QVERIFY(CustomizationHandler::getFilePath().endsWith(QLatin1String("/custom_logo.jpg")));
    }

    void init()
    {
        _boxes = std::make_unique<QTemporaryDir>();
        _store = std::make_unique<BoxStore>();
        // The box store is opened and made current before the preferences are created, and both
        // are in place when installStorage() runs. The preferences are then initialised to the end
        // before a test starts.
        _store->init(_boxes->path());
        BoxStore::setInstance(_store.get());
        _prefs = std::make_unique<PrefService>();
        PrefService::setInstance(_prefs.get());
        installStorage();
        awaitTask(_prefs->init());
        _server.clearRequests();
        // The logo lies in the home folder, which outlives the row, so it is removed by hand.
        QFile::remove(CustomizationHandler::getFilePath());
    }

    void cleanup()
    {
        // The shared pointers are taken back before the objects are freed, so none of them is left
        // pointing at a freed one. The objects then go in the reverse order of init(), with the
        // folder last.
        PackageStores::setInstance(nullptr);
        PrefService::setInstance(nullptr);
        BoxStore::setInstance(nullptr);
        _prefs.reset();
        _store.reset();
        _boxes.reset();
    }

    void firstStart_data()
    {
        // A row gives the two server answers and what must follow from them: whether the centre
        // and the logo are kept, and the exact requests made.
        QTest::addColumn<int>("centreStatus");
        QTest::addColumn<QByteArray>("centreBody");
        QTest::addColumn<StandInServer::Reply>("logoReply");
        QTest::addColumn<bool>("centreStored");
        QTest::addColumn<bool>("logoStored");
        QTest::addColumn<QStringList>("paths");

        // LOGO stands for the picture's address, which the test fills in because the server's port
        // is not known here.
        const QByteArray customisable =
            R"({"success":true,"data":{"id":5,"name":"Bright Tutors","logo":"LOGO","phone":"0803","can_customize":true}})";
        const QStringList both { "/api/offline-app/center-details", "/logos/5.png" };
        const QStringList centreOnly { "/api/offline-app/center-details" };

        // A centre that may not customise is not kept, and its logo is not asked for although an
        // address was given.
        QTest::newRow("may not customise")
            << 200 << QByteArray(R"({"success":true,"data":{"id":5,"name":"X","logo":"LOGO","can_customize":false}})")
            << imageReply(200, pngBytes()) << false << false << centreOnly;
        // The status is 200 here, so the refusal has to be read from "success" in the body.
        QTest::newRow("no centre for this installation") << 200 << QByteArray(R"({"success":false,"message":"none"})")
                                                         << imageReply(200, pngBytes()) << false << false << centreOnly;
        QTest::newRow("server failure") << 500 << QByteArray(R"({"message":"down"})") << imageReply(200, pngBytes())
                                        << false << false << centreOnly;
        // The body is a valid picture, so the status alone must rule it out. The centre is still
        // kept, without a logo.
        QTest::newRow("logo answered 404")
            << 200 << customisable << imageReply(404, pngBytes()) << true << false << both;
        QTest::newRow("logo is an HTML page")
            << 200 << customisable << imageReply(200, "<html>oops</html>", "text/html") << true << false << both;
        QTest::newRow("logo downloaded") << 200 << customisable << imageReply(200, pngBytes()) << true << true << both;
        // A missing logo is no error: the centre is kept and no second request is made.
        QTest::newRow("customisable without logo")
            << 200 << QByteArray(R"({"success":true,"data":{"id":5,"name":"Bright Tutors","can_customize":true}})")
            << imageReply(200, pngBytes()) << true << false << centreOnly;
    }

    void firstStart()
    {
        QFETCH(int, centreStatus);
        QFETCH(QByteArray, centreBody);
        QFETCH(StandInServer::Reply, logoReply);
        QFETCH(bool, centreStored);
        QFETCH(bool, logoStored);
        QFETCH(QStringList, paths);

        const QString logoUrl = _server.url(QStringLiteral("/logos/5.png")).toString();
        // Only this row's fetched copy of the body is changed; a body without LOGO stays as it is.
        _server.on(QStringLiteral("/api/offline-app/center-details"),
                   StandInServer::Reply::json(centreBody.replace("LOGO", logoUrl.toUtf8()), centreStatus));
        _server.on(QStringLiteral("/logos/5.png"), logoReply);

        awaitTask(CustomizationHandler::checkForCustomization());

        // Checked first, as it also proves that there is a first request to look at below.
        QCOMPARE(requestedPaths(), paths);
        const auto &centreRequest = _server.requests().first();
        const QString uniqueKey = awaitTask(_prefs->setting())->unique_key;
        // The body is compared byte for byte, so the order of its fields and the absence of spaces
        // count too. The version is written out here and has to change with the program's.
        const QByteArray expectedBody =
            "{\"unique_key\":\"" + uniqueKey.toUtf8() + "\",\"partner\":\"brightpath\",\"app_version\":\"2027\"}";
        QCOMPARE(centreRequest.body, expectedBody);

        // The mark that the centre was checked goes with the stored centre: after a refusal or a
        // server failure it is not set.
        QCOMPARE(awaitTask(_prefs->isCenterChecked()), centreStored);
        const auto centre = storedCenter();
        QCOMPARE(bool(centre), centreStored);
        const QString logoPath = CustomizationHandler::getFilePath();
        QCOMPARE(QFile::exists(logoPath), logoStored);
        // There is no centre to look into in the rows where none was to be stored.
        if (centre) {
            QCOMPARE(centre->name, std::optional<QString>(QStringLiteral("Bright Tutors")));
            QVERIFY(centre->can_customize);
            // The path is saved only once the picture is on disk; without it the logo counts as
            // still missing.
            QCOMPARE(centre->logo_file_path, logoStored ? std::optional<QString>(logoPath) : std::nullopt);
        }
        if (logoStored)
            QCOMPARE(readFile(logoPath), pngBytes());
    }

    void laterStartDownloadsTheMissingLogoOnly()
    {
        Center centre;
        centre.id = 5;
        centre.name = QStringLiteral("Bright Tutors");
        centre.logo = _server.url(QStringLiteral("/logos/5.png")).toString();
        centre.can_customize = true;
        // Saving the centre directly gives the state left by a first start that got the details
        // but no logo.
        awaitTask(_prefs->saveCenter(std::make_shared<Center>(centre)));
        // The first request is answered with the 503, the second with the blue picture.
        _server.onSequence(QStringLiteral("/logos/5.png"),
                           { imageReply(503, "busy", "text/plain"), imageReply(200, pngBytes(Qt::blue)) });

        awaitTask(CustomizationHandler::checkForCustomization());
        // The centre is already known, so its details are not asked for again; the logo is the
        // only request.
        QCOMPARE(requestedPaths(), QStringList { "/logos/5.png" });
        QVERIFY(!QFile::exists(CustomizationHandler::getFilePath()));
        // The failed try leaves the path unset.
        QVERIFY(!storedCenter()->logo_file_path);

        // The next start tries again.
        awaitTask(CustomizationHandler::checkForCustomization());
        QCOMPARE(readFile(CustomizationHandler::getFilePath()), pngBytes(Qt::blue));
        QCOMPARE(storedCenter()->logo_file_path, std::optional<QString>(CustomizationHandler::getFilePath()));

        // Complete: nothing more is asked.
        _server.clearRequests();
        awaitTask(CustomizationHandler::checkForCustomization());
        QVERIFY(_server.requests().isEmpty());
    }

    // A file in the logo's place is not enough to count as a logo: one that cannot be read as a
    // picture is replaced.
    void unreadableLogoFileIsFetchedAgain()
    {
        Center centre;
        centre.id = 5;
        centre.logo = _server.url(QStringLiteral("/logos/5.png")).toString();
        centre.can_customize = true;
        awaitTask(_prefs->saveCenter(std::make_shared<Center>(centre)));
        // Opening a QFile creates no folders, so the folder of the logo is made first.
        QVERIFY(QDir().mkpath(QFileInfo(CustomizationHandler::getFilePath()).absolutePath()));
        QFile damaged(CustomizationHandler::getFilePath());
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("not an image");
        // Closing writes the bytes out, so the check below finds the damaged file complete.
        damaged.close();
        _server.on(QStringLiteral("/logos/5.png"), imageReply(200, pngBytes()));

        awaitTask(CustomizationHandler::checkForCustomization());
        QCOMPARE(readFile(CustomizationHandler::getFilePath()), pngBytes());
    }

    void downloadKeepsTheOldFileOnFailure_data()
    {
        QTest::addColumn<StandInServer::Reply>("reply");
        QTest::addColumn<bool>("saved");
        // The one row that must replace the file, which shows that the others fail because of
        // their answers and not because of the set-up.
        QTest::newRow("image") << imageReply(200, pngBytes(Qt::green)) << true;
        QTest::newRow("404 with an image body") << imageReply(404, pngBytes(Qt::green)) << false;
        QTest::newRow("200 html") << imageReply(200, "<html></html>", "text/html") << false;
        // Status and type are those of a picture, but there is nothing to decode.
        QTest::newRow("200 empty") << imageReply(200, QByteArray()) << false;
        StandInServer::Reply dropped;
        dropped.drop = true;
        QTest::newRow("dropped") << dropped << false;
        // 5792 x 5792 is 33,547,264 pixels. The same picture is given to the choice of logo in
        // logoFallsBackToTheEditionLogo(), which turns it down as well.
        QTest::newRow("a JPEG declaring 5792 x 5792 pixels")
            << imageReply(200, jpegDeclaring(QSize(5792, 5792), true), "image/jpeg") << false;
        // The request asks for the picture as it is: one encoded all the same is refused.
        StandInServer::Reply encoded = imageReply(200, httpEncoded(pngBytes(Qt::green), "gzip"));
        // The header is needed beside the encoded body, since imageReply() states only the content
        // type.
        encoded.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip")));
        QTest::newRow("200 image, encoded in gzip") << encoded << false;
    }

    void downloadKeepsTheOldFileOnFailure()
    {
        QFETCH(StandInServer::Reply, reply);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sub/logo.jpg"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("sub"))));
        {
            // The inner block closes the file at its end, so the old picture is fully written
            // before the download starts.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(pngBytes(Qt::black));
        }
        _server.on(QStringLiteral("/img"), reply);
        const auto result = awaitTask(DownloadImage::run(_server.url(QStringLiteral("/img")).toString(), path));
        QCOMPARE(result.has_value(), saved);
        // All bytes are compared, so a file cut short or partly overwritten fails as well as a
        // wrong one.
        QCOMPARE(readFile(path), saved ? pngBytes(Qt::green) : pngBytes(Qt::black));
    }

    // A redirect is never followed: nothing is fetched from its target and the old file stays.
    void downloadFollowsNoRedirect_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("location");
        // Five statuses with two kinds of target each make ten rows.
        for (const int status : { 301, 302, 303, 307, 308 }) {
            QTest::addRow("%d to a path", status) << status << QByteArray("/elsewhere.png");
            // FULL is replaced in the test by the target's whole address, as the port is not known
            // here.
            QTest::addRow("%d to a full address", status) << status << QByteArray("FULL");
        }
    }

    void downloadFollowsNoRedirect()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, location);
        if (location == "FULL")
            location = _server.url(QStringLiteral("/elsewhere.png")).toEncoded();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logo.jpg"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(pngBytes(Qt::black));
        }
        // The redirect carries a valid blue picture itself, and its target offers one too.
        // Whichever of them was saved, the file would no longer be black.
        StandInServer::Reply redirect = imageReply(status, pngBytes(Qt::blue));
        redirect.headers.append(qMakePair(QByteArray("Location"), location));
        _server.on(QStringLiteral("/img"), redirect);
        _server.on(QStringLiteral("/elsewhere.png"), imageReply(200, pngBytes(Qt::blue)));
        // An expected message that does not come fails the test. The pattern holds a full address
        // in both kinds of row, so a target given as a path must be logged as resolved against the
        // server's address.
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(
                QStringLiteral("answered %1 redirecting to http://127.0.0.1:\\d+/elsewhere.png").arg(status)));
        const auto result = awaitTask(DownloadImage::run(_server.url(QStringLiteral("/img")).toString(), path));
        QVERIFY(!result);
        QCOMPARE(readFile(path), pngBytes(Qt::black));
        // The single request shows that the target was not even asked for, which the kept file
        // alone would not prove.
        QCOMPARE(requestedPaths(), QStringList { QStringLiteral("/img") });
    }

    // The answer is read up to the byte limit only (a setting); the old file stays when it is larger.
    void downloadIsConfined_data()
    {
        QTest::addColumn<StandInServer::Reply>("reply");
        QTest::addColumn<qint64>("maxBytes"); // -1: the setting
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("warning"); // a pattern of the logged warning, "" for none

        const QByteArray padded = pngBytes(Qt::green) + QByteArray(5000, 'x'); // still decodes as the image
        // The limit itself is still allowed: a body of exactly that many bytes is saved, and one
        // byte less of room refuses it.
        QTest::newRow("within a small limit") << imageReply(200, padded) << qint64(padded.size()) << true << "";
        QTest::newRow("one byte over a small limit")
            << imageReply(200, padded) << qint64(padded.size() - 1) << false << "is larger than \\d+ bytes";
        QTest::newRow("within the setting") << imageReply(200, padded) << qint64(-1) << true << "";
        // As many bytes of padding as the setting allows, so the body is over it by the length of
        // the picture.
        const QByteArray huge = pngBytes(Qt::green) + QByteArray(AppSettings::logoDownloadLimit(), 'x');
        // 4194304 is 4 x 1024 x 1024. It is written out, so a change of the setting has to be made
        // here too.
        QTest::newRow("over the setting")
            << imageReply(200, huge) << qint64(-1) << false << "is larger than 4194304 bytes";
        QTest::newRow("over a small limit, large answer")
            << imageReply(200, huge) << qint64(64 * 1024) << false << "is larger than 65536 bytes";
    }

    void downloadIsConfined()
    {
        QFETCH(StandInServer::Reply, reply);
        QFETCH(qint64, maxBytes);
        QFETCH(bool, saved);
        QFETCH(QString, warning);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logo.jpg"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(pngBytes(Qt::black));
        }
        _server.on(QStringLiteral("/img"), reply);
        // Announced before the download, because the warning is logged while it runs.
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        // No value leaves the limit to the setting; -1 is just this table's sign for that.
        const std::optional<qint64> limit = maxBytes < 0 ? std::nullopt : std::optional<qint64>(maxBytes);
        // The time limit is passed here to reach the byte limit, the argument after it.
        const auto result = awaitTask(DownloadImage::run(_server.url(QStringLiteral("/img")).toString(), path,
                                                         DownloadImage::inactivityLimit, limit));
        QCOMPARE(result.has_value(), saved);
        // The body is saved as it came, padding included, and not written anew from the decoded
        // picture.
        QCOMPARE(readFile(path), saved ? reply.body : pngBytes(Qt::black));
    }

    // An answer far past the byte limit ends at the limit however it comes, read as it arrives:
    // the answer never holds more than the limit unread while it runs, the process's memory grows
    // by a few read buffers, not by what the server sends, and the server gets no further than the
    // buffers between the two ends.
    void endlessAnswerEndsAtTheLimit_data()
    {
        // Three ways to send a body: with its length stated, ended by closing the connection, and
        // in chunks. Only the first tells the size beforehand, so the other two can be stopped
        // only by counting what arrives.
        QTest::addColumn<StandInServer::Reply>("reply");

        StandInServer::Reply announced = imageReply(200, pngBytes(Qt::green));
        // A real picture followed by far more bytes than the limit, so the beginning of the body
        // gives no reason to refuse it.
        announced.zerosAfter = 4'000'000'000LL;
        QTest::newRow("announced 4 000 000 000 bytes") << announced;
        StandInServer::Reply noLength = imageReply(200, pngBytes(Qt::green));
        noLength.zerosAfter = -1;
        noLength.noLength = true;
        QTest::newRow("no length, without end") << noLength;
        StandInServer::Reply chunked = imageReply(200, pngBytes(Qt::green));
        chunked.zerosAfter = -1;
        chunked.chunked = true;
        QTest::newRow("chunked, without end") << chunked;
    }

    void endlessAnswerEndsAtTheLimit()
    {
        QFETCH(StandInServer::Reply, reply);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logo.jpg"));
        // A server of its own: the connections it counts are this download's.
        StandInServer endless;
        QVERIFY(endless.start());
        endless.on(QStringLiteral("/img"), reply);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is larger than 65536 bytes")));
        constexpr qint64 limit = 64 * 1024;
        // On Linux VmRSS is the memory resident now and VmHWM its highest value so far. The peak
        // is reset before the download; otherwise one reached by an earlier test would be counted
        // below.
        const qint64 before = residentBytes("VmRSS");
        QVERIFY(resetResidentPeak());
        // Neither time limit could end it: only the byte limit does.
        QCoro::Task<std::optional<QString>> download = DownloadImage::run(
            endless.url(QStringLiteral("/img")).toString(), path, std::chrono::hours(1), limit, std::chrono::hours(1));
        // What the answer holds unread each time more of it has come, once the download has seen
        // it (the download's handlers run first): whatever the timing, more than the limit held
        // while it runs is a body taken in past its limit.
        QNetworkReply *answer = runningReply(endless.url(QStringLiteral("/img")));
        // A QCoro task starts running when it is created, so the reply can be found before the
        // task is awaited. Whether it was found is noted now and checked after the await, so that
        // a failure does not leave the test with the download still running.
        const bool watched = answer;
        qint64 heldUnread = 0;
        QMetaObject::Connection watch;
        if (answer) {
            watch = connect(answer, &QNetworkReply::readyRead, answer, [answer, &heldUnread] {
                // What is left over once the reply has finished is not counted; the limit is about
                // the time while it runs.
                if (answer->isRunning())
                    heldUnread = std::max(heldUnread, answer->bytesAvailable());
            });
        }
        const auto result = awaitTask(std::move(download));
        // The handler writes to a local variable of this test, so the connection is ended before
        // that goes out of scope.
        disconnect(watch);
        QVERIFY(watched);
        QVERIFY(!result);
        // There was no old file in this test, so none may have been left behind, not even a
        // partial one.
        QVERIFY(!QFile::exists(path));
        QVERIFY2(heldUnread <= limit, qPrintable(QStringLiteral("%1 bytes held unread").arg(heldUnread)));
        // The peak since the reset against the level at the start, so memory taken and given back
        // in between still shows.
        const qint64 grown = residentBytes("VmHWM") - before;
        constexpr qint64 bound = 32 * 1024 * 1024;
        QVERIFY2(grown <= bound, qPrintable(QStringLiteral("resident memory grew by %1 MiB").arg(grown >> 20)));
        // Nor did the server get far: once it sees the connection closed, it has sent all it will.
        // The limit and the buffers between the two ends come to a megabyte or so; a transfer cut
        // off later (where the memory above may already have been given back) brings tens.
        QTRY_COMPARE(endless.openConnections(), 0);
        // 4 MiB is 64 times the limit of 64 KiB: room for the buffers on the way, yet small beside
        // the 4 000 000 000 bytes announced.
        constexpr qint64 sentBound = 4 * 1024 * 1024;
        QVERIFY2(endless.bytesSent() <= sentBound,
                 qPrintable(QStringLiteral("the server sent %1 KiB").arg(endless.bytesSent() >> 10)));
    }

    // A picture trickled a byte at a time, never stalling, is given up at the time limit of the
    // whole download, counted from its start; the old file stays.
    void tricklingDownloadEndsAtItsTimeLimit()
    {
        // Time for the download's limits moves only when advance() is called, so a minute passes
        // at once.
        FakeTimerFactory timers;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logo.jpg"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(pngBytes(Qt::black));
        }
        // With over 5000 bytes at one for each 10 ms, the answer needs more than 50 seconds of
        // real time, so it cannot finish while the test runs.
        StandInServer::Reply reply = imageReply(200, pngBytes(Qt::green) + QByteArray(5000, 'x'));
        reply.trickleMs = 10;
        _server.on(QStringLiteral("/img"), reply);
        // The counter belongs to the shared server; bytes from earlier tests would satisfy the
        // wait below at once.
        _server.clearBytesSent();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("took longer than 60000 ms")));
        // The wait for the next bytes alone would never end it.
        QCoro::Task<std::optional<QString>> download =
            DownloadImage::run(_server.url(QStringLiteral("/img")).toString(), path, std::chrono::hours(1));
        // The clock is not moved until the picture is on its way, so that the limit ends a running
        // transfer.
        QTRY_VERIFY(_server.bytesSent() > 100); // the headers and the first bytes of the picture
        // At 59,999 ms the download must still be running; the one millisecond added afterwards
        // makes the 60,000 of the warning.
        timers.advance(DownloadImage::timeLimit - std::chrono::milliseconds(1));
        // Lets an end that came too early be carried through, so that the next check would see it.
        QVERIFY(waitPostedEvents());
        QVERIFY(!download.isReady());
        timers.advance(std::chrono::milliseconds(1));
        QVERIFY(!awaitTask(std::move(download)));
        QCOMPARE(readFile(path), pngBytes(Qt::black));
    }

    void downloadRefusesPlainHttpBeyondLoopback()
    {
        QTemporaryDir dir;
        const auto result = awaitTask(DownloadImage::run(QStringLiteral("http://logos.brightpath.example/a.png"),
                                                         dir.filePath(QStringLiteral("a.jpg"))));
        QVERIFY(!result);
    }

    void brandingPrefersTheCentre_data()
    {
        QTest::addColumn<bool>("withCentre");
        QTest::addColumn<QString>("name"); // "<none>" leaves the field unset
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("appName");
        QTest::addColumn<QString>("appPhone");
        QTest::addColumn<bool>("customized");
        // The expected values are taken from the edition itself, so the rows hold when its name or
        // phone number changes.
        const auto edition = PartnerParams::make(QStringLiteral("brightpath"));
        QTest::newRow("no centre") << false << ""
                                   << "" << edition->displayName() << edition->phone() << false;
        QTest::newRow("centre values") << true << "Bright Tutors"
                                       << "0803"
                                       << "Bright Tutors"
                                       << "0803" << true;
        // An unset field takes the edition's value, but the branding still counts as customised,
        // because there is a centre.
        QTest::newRow("unset falls back") << true << "<none>"
                                          << "<none>" << edition->displayName() << edition->phone() << true;
        // An empty text is a value like any other and is shown as it is; only an unset optional
        // falls back.
        QTest::newRow("empty text does not fall back") << true << ""
                                                       << ""
                                                       << ""
                                                       << "" << true;
    }

    void brandingPrefersTheCentre()
    {
        QFETCH(bool, withCentre);
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, appName);
        QFETCH(QString, appPhone);
        QFETCH(bool, customized);
        const auto edition = PartnerParams::make(QStringLiteral("brightpath"));
        std::optional<Center> centre;
        if (withCentre) {
            centre.emplace();
            if (name != QLatin1String("<none>"))
                centre->name = name;
            if (phone != QLatin1String("<none>"))
                centre->phone = phone;
        }
        const CustomParam param(centre, *edition);
        QCOMPARE(param.appName(), appName);
        QCOMPARE(param.customerCarePhone(), appPhone);
        // Website and e-mail address come from the edition in every row, with or without a centre.
        QCOMPARE(param.appUrl(), edition->website());
        QCOMPARE(param.appEmail(), edition->email());
        QCOMPARE(param.isCustomized(), customized);
    }

    // The centre points to the same path throughout while the file there changes: missing,
    // garbage, too large, good. A new CustomParam is made after each change, so each answer is for
    // the file as it then is.
    void logoFallsBackToTheEditionLogo()
    {
        const auto edition = PartnerParams::make(QStringLiteral("brightpath"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("custom_logo.jpg"));
        Center centre;
        centre.logo_file_path = path;

        QCOMPARE(CustomParam(centre, *edition).logoSource(), edition->logo()); // file missing
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("garbage");
        }
        QCOMPARE(CustomParam(centre, *edition).logoSource(), edition->logo()); // unreadable
        {
            QFile file(path);
            // Opened anew and emptied, so nothing of the garbage written before remains.
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(jpegDeclaring(QSize(5792, 5792), true));
        }
        // A picture of more pixels than the program draws.
        QCOMPARE(CustomParam(centre, *edition).logoSource(), edition->logo());
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(pngBytes());
        }
        // The good file is given as a file: address. It holds PNG data under a .jpg name, so the
        // content and not the name decides.
        QCOMPARE(CustomParam(centre, *edition).logoSource(), QUrl::fromLocalFile(path).toString());
        QCOMPARE(CustomParam(std::nullopt, *edition).logoSource(), edition->logo());
    }
};

// The class is declared in this .cpp file, so the .moc generated for it is included below.
BP_TEST_MAIN(TestCustomization)
#include "test_customization.moc"
