// The download queue and the zip import against the stand-in content server: queue order, one
// transfer and one extraction at a time, failures that leave nothing behind (and an installed
// subject installed), the installed version from the course file, the tap confirmations, the
// package recomputed while a transfer runs, imports that always end processing and imports that
// refuse a subject whose files do not decode.
#include "asset_folder_fixture.h"
#include "await_task.h"
#include "content_fixtures.h"
#include "core_waits.h"
#include "fake_time.h"
#include "stand_in_server.h"
#include "test_registry.h"
#include "zip_fixture.h"
#include "content/download/content_loader_controller.h"
#include "content/download/courses_download_controller.h"
#include "content/download/download_file.h"
#include "content/download/download_queue_model.h"
#include "content/files/file_handler.h"
#include "content/packages/package_handler.h"
#include "content/readers/file_reader_archive.h"
#include "content/setup/package_setup_controller.h"
#include "content/updates/content_update_checker.h"
#include "core/network/network_request.h"
#include "model/content/classification.h"
#include "model/json/json_fields.h"
#include "model/packages/course_status.h"
#include "model/packages/exam_content.h"
#include "model/packages/package.h"
#include "model/packages/package_setting.h"
#include "nested_json.h"
#include "storage/boxes/box_store.h"
#include "storage/packages/package_service.h"
#include "support/asset_folder.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <algorithm>

using zipfixture::Entry;

namespace {

// The exam content of the queued subjects.
constexpr qint64 queuedExamContent = 6;

// A wait on real work in the case that also runs under valgrind (test_subject_downloads_valgrind):
// three transfers and their extractions there take some twenty seconds on two busy cores.
constexpr int valgrindSizedWaitMs = 180000;

// The catalogue's size of a subject is the size of its zip as served.
QByteArray courseStatusJson(qint64 id, qint64 version, qint64 installed = 0)
{
    return QStringLiteral(
               R"({"id":%1,"exam_content_id":6,"course_code":"C%1","downloaded":false,"topics_count":1,"sessions_count":1,"version":%2,"installed_version":%3,"isArchived":false,"file_size":%4})")
        .arg(id)
        .arg(version)
        .arg(installed)
        .arg(zipArchiveBytes(subjectZipEntries(id, version)).size())
        .toUtf8();
}

std::shared_ptr<Package> queuedPackage(const QList<qint64> &courseIds, qint64 version = 9)
{
    QByteArrayList courses;
    for (qint64 id : courseIds)
        courses << courseStatusJson(id, version);
    const QByteArray json =
        QStringLiteral(
            R"({"id":40,"name":"p","identifier":"W","has_theory":false,"display_name":"P","year_version":"2024","exam_contents":[{"id":6,"exam_name":"E6","courses":[%1],"downloadStatus":"none"}]})")
            .arg(QString::fromUtf8(courses.join(',')))
            .toUtf8();
    return std::make_shared<Package>(Package::fromJson(parseJson(json)));
}

CourseStatus &queuedCourse(Package &package, qint64 courseId)
{
    for (CourseStatus &course : package.exam_contents.front().courses) {
        if (course.id == courseId)
            return course;
    }
    throw std::runtime_error("no such course");
}

QString downloadPath(qint64 courseId)
{
    return QStringLiteral("/api/contents/courses/%1/download").arg(courseId);
}

// Whether no transfer is under way on the program's network client (its replies are its children)
// and no extraction runs on the thread pool.
bool downloadsIdle()
{
    const QList<QNetworkReply *> replies = NetworkRequest::accessManager().findChildren<QNetworkReply *>();
    const bool transferring =
        std::any_of(replies.begin(), replies.end(), [](QNetworkReply *reply) { return reply->isRunning(); });
    return !transferring && QThreadPool::globalInstance()->activeThreadCount() == 0;
}

// Counts what runs at once at every change of the queue.
struct QueueWatch
{
    int maxTransfers = 0;
    int maxExtractions = 0;
    QList<qint64> order; // course ids as they were queued

    void watch(DownloadQueueModel *model)
    {
        const auto look = [this, model] {
            int transfers = 0;
            int extractions = 0;
            for (const DownloadItem &item : model->items()) {
                transfers += item.status == DownloadItemStatus::downloading;
                extractions += item.zipStatus == ZipStatus::unzipping;
            }
            maxTransfers = std::max(maxTransfers, transfers);
            maxExtractions = std::max(maxExtractions, extractions);
        };
        QObject::connect(model, &QAbstractItemModel::dataChanged, model, look);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, model, look);
        QObject::connect(model, &QAbstractItemModel::rowsInserted, model,
                         [this, model, look](const QModelIndex &, int first, int) {
                             order << model->items().at(std::size_t(first)).courseId;
                             look();
                         });
    }
};

// Holds every subject transfer once it has started until the test opens the gate, then runs it
// as the real one does, against the stand-in server. Installed while armed.
class GatedSubjectTransfers : public DownloadFile
{
public:
    int held = 0;

    void arm()
    {
        _gate = std::make_unique<QPromise<void>>();
        _gate->start();
        held = 0;
        setInstance(this);
    }

    void open()
    {
        if (_gate)
            _gate->finish();
        setInstance(nullptr);
    }

    // The transfer counts as started (the queue starts no other) while it is held.
    QCoro::Task<void> run(QString url, QString folder, QString target, Callbacks callbacks,
                          std::optional<qint64> declaredSize = std::nullopt) override
    {
        if (callbacks.onStart)
            std::exchange(callbacks.onStart, {})();
        ++held;
        co_await _gate->future();
        co_await DownloadFile::run(std::move(url), std::move(folder), std::move(target), std::move(callbacks),
                                   declaredSize);
    }

private:
    std::unique_ptr<QPromise<void>> _gate;
};

// The answer "yes" to a download question, given after the package was recomputed (as another
// page may do while the question is open).
QCoro::Task<bool> yesAfterRecomputing(std::shared_ptr<Package> package)
{
    PackageHandler handler;
    co_await handler.processSinglePackage(std::move(package));
    co_return true;
}

// The set-up page's controller without its view: made for the package as the page makes it.
std::unique_ptr<PackageSetupController> openedSetupPage(std::shared_ptr<Package> package)
{
    auto page = std::make_unique<PackageSetupController>();
    page->setArgs(QVariant::fromValue(PackageSetupArgs { std::move(package), std::make_shared<PackageSetting>(40) }));
    page->componentComplete();
    return page;
}

} // namespace

class TestSubjectDownloads : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _dir;
    QTemporaryDir _boxes;
    std::unique_ptr<BoxStore> _store;
    std::unique_ptr<PackageService> _service;
    StandInServer _server;
    QStringList _messages;
    GatedSubjectTransfers _gated; // outlives the transfers it held

    QString contentDir() const { return FileHandler::getCourseContentDir(queuedExamContent); }

    void put(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    void installOnDisk(qint64 id, qint64 version)
    {
        put(contentDir() + QStringLiteral("questions/course_%1.json").arg(id), subjectCourseFile(id, version));
        put(contentDir() + QStringLiteral("questions/course_%1_sessions.json").arg(id), encipheredContent("[]"));
    }

    void serveSubject(qint64 id, qint64 version, int delayMs = 0, StandInServer *server = nullptr)
    {
        StandInServer::Reply reply;
        reply.body = zipArchiveBytes(subjectZipEntries(id, version));
        reply.delayMs = delayMs;
        (server ? server : &_server)->on(downloadPath(id), reply);
    }

    // Queues the subject as the content server is while it is queued: the given one.
    void queueFrom(CoursesDownloadController &controller, Package &package, qint64 courseId,
                   const StandInServer &server)
    {
        qputenv("BP_CONTENT_SERVER", server.url("/").toString().toUtf8());
        controller.download(queuedCourse(package, courseId));
        qputenv("BP_CONTENT_SERVER", _server.url("/").toString().toUtf8());
    }

    CoursesDownloadController::Sources messagesOnly()
    {
        CoursesDownloadController::Sources sources;
        sources.showMessage = [this](const QString &text) { _messages << text; };
        return sources;
    }

    QStringList downloadRequests() const
    {
        QStringList paths;
        for (const StandInServer::Request &request : _server.requests())
            paths << request.path;
        return paths;
    }

    // Brings a subject's zip in by one road, as the learner does: a download from the set-up
    // page's queue (served by the stand-in), or an import of the zip picked from the disk. The
    // messages shown land in _messages; the import's status after it, for an import.
    std::optional<ContentLoaderController::Status> bringIn(bool download, const QList<Entry> &entries,
                                                           const std::shared_ptr<Package> &package, qint64 courseId)
    {
        if (download) {
            StandInServer::Reply reply;
            reply.body = zipArchiveBytes(entries);
            _server.on(downloadPath(courseId), reply);
            // The catalogue declares the size of the zip it serves.
            queuedCourse(*package, courseId).file_size = reply.body.size();
            CoursesDownloadController controller(package, messagesOnly());
            awaitTask(controller.init());
            controller.download(queuedCourse(*package, courseId));
            testwait::until([&] { return queuedCourse(*package, courseId).downloaded || !_messages.isEmpty(); }, 20000);
            testwait::until([&] { return !controller.isDownloading() && !controller.isUnzipping(); }, 20000);
            return std::nullopt;
        }
        const QString picked = _dir->filePath("picked.zip");
        if (!zipfixture::write(picked, entries))
            return std::nullopt;
        ContentLoaderController::Sources sources;
        sources.showMessage = [this](const QString &text) { _messages << text; };
        ContentLoaderController loader(sources);
        awaitTask(loader.importFile(package, queuedExamContent, picked));
        return loader.status();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(_server.start());
        qputenv("BP_CONTENT_SERVER", _server.url("/").toString().toUtf8());
        PackageService::registerTypes();
        // One store for the whole run: box writes started by a test may end after it.
        _store = std::make_unique<BoxStore>();
        _store->init(_boxes.path());
        BoxStore::setInstance(_store.get());
        _service = std::make_unique<PackageService>();
        PackageService::setInstance(_service.get());
    }

    void init()
    {
        _dir = std::make_unique<QTemporaryDir>();
        useAssetFolder(_dir->filePath("data"));
        FileHandler::extractDir = _dir->filePath("extract");
        FileHandler::zipDir = _dir->filePath("zips");
        _server.clearRequests();
        _messages.clear();
        DownloadFile::instance().setInactivityLimit(DownloadFile::defaultInactivityLimit);
        DownloadFile::instance().setRateFloor(DownloadFile::defaultRateFloor, DownloadFile::defaultRateWindow);
        DownloadFile::instance().setTimeLimit(DownloadFile::defaultBaseTime, DownloadFile::defaultMinimumRate);
        DownloadFile::instance().setTotalTimeLimit(DownloadFile::defaultTotalTimeLimit);
    }

    void cleanup()
    {
        _gated.open();
        CoursesDownloadController::setDefaultSources({});
        // Transfers and extractions a failed test left running end before the next test.
        testwait::until(downloadsIdle, 5000);
    }

    void downloadAllQueuesInOrder()
    {
        installOnDisk(61, 9);
        installOnDisk(64, 9);
        // Its zip is on disk and its course file current, but its papers are missing.
        put(FileHandler::getCourseZipFile(queuedExamContent, 63), zipArchiveBytes(subjectZipEntries(63, 9)));
        put(contentDir() + "questions/course_63.json", subjectCourseFile(63, 9));
        serveSubject(62, 9, 150);
        serveSubject(65, 9, 150);
        auto package = queuedPackage({ 61, 62, 63, 64, 65 });
        CoursesDownloadController controller(package, messagesOnly());
        awaitTask(controller.init());
        QVERIFY(queuedCourse(*package, 63).isArchived);

        QueueWatch watch;
        watch.watch(controller.downloadQueue());
        controller.downloadAll(queuedExamContent);
        QCOMPARE(watch.order, (QList<qint64> { 62, 63, 65 }));
        // The zip on disk is extracted at once, beside the first transfer.
        QVERIFY(controller.isUnzipping());
        QVERIFY(controller.isDownloading());
        QCOMPARE(controller.getDownloadItem(queuedCourse(*package, 63))->zipStatus, ZipStatus::unzipping);
        QCOMPARE(controller.getDownloadItem(queuedCourse(*package, 65))->status, DownloadItemStatus::queued);

        QTRY_VERIFY_WITH_TIMEOUT(queuedCourse(*package, 65).downloaded && queuedCourse(*package, 62).downloaded
                                     && queuedCourse(*package, 63).downloaded && !controller.isUnzipping(),
                                 20000);
        QCOMPARE(watch.maxTransfers, 1);
        QCOMPARE(watch.maxExtractions, 1);
        QCOMPARE(downloadRequests(), (QStringList { downloadPath(62), downloadPath(65) }));
        for (qint64 id : { 62, 63, 65 }) {
            QCOMPARE(controller.getDownloadItem(queuedCourse(*package, id))->zipStatus, ZipStatus::unzipped);
            QCOMPARE(queuedCourse(*package, id).installed_version, 9);
            QVERIFY(QFileInfo::exists(contentDir() + QStringLiteral("questions/course_%1_sessions.json").arg(id)));
        }
        QVERIFY(!controller.isDownloading());
        QVERIFY(_messages.isEmpty());
    }

    // Fake time: a stalled transfer ends at the inactivity limit, one that brings too little at
    // the end of its rate window, and the queue goes on with the next subject: of the same server
    // after a quick failure, of another server after one that ran for the inactivity limit (the
    // same server's fail with it).
    void transferFailureMovesOn_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<qsizetype>("cutOff");
        QTest::addColumn<qsizetype>("stall");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<bool>("belowFloor"); // 15 bytes every 200 ms: 75 in the window of a second
        QTest::addColumn<int>("resetAt");     // ms: 40 bytes, then the server resets the connection
        QTest::addColumn<bool>("noLength");   // the answer announces no length
        QTest::newRow("404") << 404 << qsizetype(-1) << qsizetype(-1) << false << false << -1 << false;
        QTest::newRow("302") << 302 << qsizetype(-1) << qsizetype(-1) << false << false << -1 << false;
        QTest::newRow("cut off") << 200 << qsizetype(40) << qsizetype(-1) << false << false << -1 << false;
        QTest::newRow("cut off, no length announced")
            << 200 << qsizetype(40) << qsizetype(-1) << false << false << -1 << true;
        QTest::newRow("stalled") << 200 << qsizetype(-1) << qsizetype(40) << false << false << -1 << false;
        QTest::newRow("dropped") << 200 << qsizetype(-1) << qsizetype(-1) << true << false << -1 << false;
        QTest::newRow("reset within the inactivity limit")
            << 200 << qsizetype(-1) << qsizetype(-1) << false << false << 300 << false;
        QTest::newRow("trickling below the rate floor")
            << 200 << qsizetype(-1) << qsizetype(-1) << false << true << -1 << false;
    }

    void transferFailureMovesOn()
    {
        QFETCH(int, status);
        QFETCH(qsizetype, cutOff);
        QFETCH(qsizetype, stall);
        QFETCH(bool, drop);
        QFETCH(bool, belowFloor);
        QFETCH(int, resetAt);
        QFETCH(bool, noLength);
        // Both ran for the inactivity limit.
        const bool heldLong = belowFloor || stall >= 0;
        FakeTimerFactory timers;
        StandInServer::Reply failing;
        failing.status = status;
        failing.body = zipArchiveBytes(subjectZipEntries(71, 9));
        failing.cutOffAfter = cutOff;
        failing.stallAfter = stall;
        failing.drop = drop;
        failing.noLength = noLength;
        failing.paced = belowFloor || resetAt >= 0;
        if (status == 302)
            failing.headers.append({ "Location", _server.url(downloadPath(72)).toEncoded() });
        _server.on(downloadPath(71), failing);
        StandInServer other;
        QVERIFY(other.start());
        serveSubject(72, 9, 0, heldLong ? &other : nullptr);
        DownloadFile::instance().setInactivityLimit(std::chrono::milliseconds(400));
        // A window of a second must bring 100 bytes: the other subject's whole zip comes at once.
        DownloadFile::instance().setRateFloor(100, std::chrono::milliseconds(1000));

        auto package = queuedPackage({ 71, 72 });
        CoursesDownloadController controller(package, messagesOnly());
        awaitTask(controller.init());
        if (heldLong) {
            controller.download(queuedCourse(*package, 71));
            queueFrom(controller, *package, 72, other);
        } else {
            controller.downloadAll(queuedExamContent);
        }
        const QString zip71 = FileHandler::getCourseZipFile(queuedExamContent, 71);
        if (stall >= 0) {
            QTRY_COMPARE(QFileInfo(DownloadFile::partPath(zip71)).size(), qint64(stall));
            timers.advance(std::chrono::milliseconds(400));
        }
        if (resetAt >= 0) {
            QTRY_VERIFY(downloadRequests().contains(downloadPath(71)));
            _server.release(40);
            QTRY_COMPARE(QFileInfo(DownloadFile::partPath(zip71)).size(), qint64(40));
            timers.advance(std::chrono::milliseconds(resetAt));
            QVERIFY(waitPostedEvents());
            _server.endPaced(StandInServer::End::reset);
        }
        if (belowFloor) {
            // Each step's bytes are taken in (on disk) before its time passes.
            QTRY_VERIFY(
                std::any_of(_server.requests().begin(), _server.requests().end(),
                            [](const StandInServer::Request &request) { return request.path == downloadPath(71); }));
            for (int step = 1; step <= 5; ++step) {
                _server.release(15);
                QTRY_COMPARE(QFileInfo(DownloadFile::partPath(zip71)).size(), qint64(15 * step));
                timers.advance(std::chrono::milliseconds(200));
            }
        }
        QTRY_VERIFY_WITH_TIMEOUT(queuedCourse(*package, 72).downloaded && !controller.isUnzipping(), 20000);

        QVERIFY(!controller.getDownloadItem(queuedCourse(*package, 71)));
        QVERIFY(!queuedCourse(*package, 71).downloaded);
        QVERIFY(!queuedCourse(*package, 71).isArchived);
        QVERIFY(!QFileInfo::exists(zip71));
        QVERIFY(!QFileInfo::exists(DownloadFile::partPath(zip71)));
        QVERIFY(!QFileInfo::exists(contentDir() + "questions/course_71_sessions.json"));
        QVERIFY(_messages.isEmpty()); // a failed transfer shows nothing
    }

    // A server that holds every subject's transfer for long holds "Download all" for one transfer,
    // not one per subject: when the first transfer fails after running for the inactivity limit,
    // whatever ended it (its time limit, the rate floor, a stall, the server closing or resetting
    // the connection, also closing an answer without a length short of a whole zip), the subjects waiting for that server fail with it (their tiles "Download
    // failed. Tap to try again", an installed one staying installed), and none of them is asked
    // for. A subject of another server still comes, and a tap on a failed tile fetches it afresh.
    // Fake time moves a second at a time, each second's bytes of the trickle (20, or 5 below the
    // floor) taken in (on disk) before it passes, until the row's end. Limits: nothing received
    // for 1.5 s; one second plus the size at 100 bytes a second; with no size known, or when the
    // server ends the transfer, the total limit of 5 s; a floor of 10 bytes a second over windows
    // of 2 s.
    void aTransferHeldLongFailsTheSubjectsWaitingForItsServer_data()
    {
        QTest::addColumn<QString>("endsBy");          // "size": the time limit of its size; "total": the total
                                                      // time limit (no size known); "floor": the rate floor;
                                                      // "stall": nothing more after 2 s; "close", "reset": the
                                                      // server, at endsAt; "close unannounced": the server,
                                                      // at endsAt, of an answer without a length
        QTest::addColumn<int>("endsAt");              // seconds, when the server ends it
        QTest::addColumn<QList<qint64>>("elsewhere"); // served whole by another server
        QTest::addColumn<QList<qint64>>("updates");   // installed at version 8, the catalogue's is 9
        QTest::newRow("each past the time limit of its size") << "size" << 0 << QList<qint64>() << QList<qint64>();
        QTest::newRow("each past the total time limit, no size known")
            << "total" << 0 << QList<qint64>() << QList<qint64>();
        QTest::newRow("each below the rate floor, one an update")
            << "floor" << 0 << QList<qint64>() << QList<qint64> { 193 };
        QTest::newRow("only the slow server's, another server's subject between them")
            << "size" << 0 << QList<qint64> { 192 } << QList<qint64>();
        QTest::newRow("closed by the server just before the total limit")
            << "close" << 4 << QList<qint64>() << QList<qint64>();
        QTest::newRow("closed by the server just before the total limit, no length announced")
            << "close unannounced" << 4 << QList<qint64>() << QList<qint64>();
        QTest::newRow("stalled into the inactivity limit") << "stall" << 0 << QList<qint64>() << QList<qint64>();
        QTest::newRow("reset by the server past the inactivity limit, another server's subject between them")
            << "reset" << 2 << QList<qint64> { 192 } << QList<qint64>();
    }

    void aTransferHeldLongFailsTheSubjectsWaitingForItsServer()
    {
        QFETCH(QString, endsBy);
        QFETCH(int, endsAt);
        QFETCH(QList<qint64>, elsewhere);
        QFETCH(QList<qint64>, updates);
        const bool sized = endsBy != QLatin1String("total");
        const bool unannounced = endsBy == QLatin1String("close unannounced");
        const bool serverEnds = endsBy == QLatin1String("close") || endsBy == QLatin1String("reset") || unannounced;
        const qsizetype perSecond = endsBy == QLatin1String("floor") ? 5 : 20;
        FakeTimerFactory timers;
        DownloadFile::instance().setInactivityLimit(std::chrono::milliseconds(1500));
        DownloadFile::instance().setTimeLimit(std::chrono::milliseconds(1000), 100);
        if (!sized || serverEnds)
            DownloadFile::instance().setTotalTimeLimit(std::chrono::seconds(5));
        DownloadFile::instance().setRateFloor(10, std::chrono::milliseconds(2000));
        StandInServer other;
        QVERIFY(other.start());
        const QList<qint64> subjects { 191, 192, 193 };
        QList<qint64> slow;
        for (qint64 id : subjects) {
            if (elsewhere.contains(id)) {
                serveSubject(id, 9, 0, &other);
                continue;
            }
            slow << id;
            StandInServer::Reply trickle;
            trickle.body = zipArchiveBytes(subjectZipEntries(id, 9));
            trickle.noLength = !sized || unannounced;
            trickle.paced = true;
            _server.on(downloadPath(id), trickle);
        }
        for (qint64 id : updates)
            installOnDisk(id, 8);
        auto package = queuedPackage(subjects);
        if (!sized) {
            for (CourseStatus &course : package->exam_contents.front().courses)
                course.file_size.reset();
        }
        CoursesDownloadController::Sources sources = messagesOnly();
        sources.confirm = [](DownloadConfirmation) -> QCoro::Task<bool> { co_return true; };
        CoursesDownloadController controller(package, sources);
        awaitTask(controller.init());
        if (elsewhere.isEmpty()) {
            controller.downloadAll(queuedExamContent);
        } else {
            for (qint64 id : subjects)
                queueFrom(controller, *package, id, elsewhere.contains(id) ? other : _server);
        }
        using std::chrono::milliseconds;
        const milliseconds limit = endsBy == QLatin1String("floor") ? milliseconds(2000)
            : endsBy == QLatin1String("stall")                      ? milliseconds(2000 + 1500)
            : serverEnds                                            ? milliseconds(endsAt * 1000)
            : sized ? DownloadFile::instance().timeLimitFor(*queuedCourse(*package, 191).file_size)
                    : DownloadFile::instance().totalTimeLimit();
        // A stall or the server ends it before its time limit would.
        if (endsBy == QLatin1String("stall") || serverEnds)
            QVERIFY(DownloadFile::instance().timeLimitFor(*queuedCourse(*package, 191).file_size) > limit);

        QTRY_VERIFY(downloadRequests().contains(downloadPath(191)));
        const QString part = DownloadFile::partPath(FileHandler::getCourseZipFile(queuedExamContent, 191));
        qint64 sent = 0;
        while (!controller.transferFailed(queuedCourse(*package, 191)) && timers.elapsed() < limit) {
            if (endsBy == QLatin1String("stall") && timers.elapsed() > milliseconds(2000)) {
                // Nothing more comes.
            } else {
                _server.release(perSecond);
                sent += perSecond;
                QTRY_COMPARE(QFileInfo(part).size(), sent);
            }
            timers.advance(std::chrono::seconds(1));
            QVERIFY(waitPostedEvents());
        }
        if (serverEnds) {
            QVERIFY(!controller.transferFailed(queuedCourse(*package, 191)));
            _server.endPaced(endsBy == QLatin1String("reset") ? StandInServer::End::reset : StandInServer::End::close);
            QTRY_VERIFY(controller.transferFailed(queuedCourse(*package, 191)));
        }
        QVERIFY(controller.transferFailed(queuedCourse(*package, 191)));
        QVERIFY2(timers.elapsed() >= limit, qPrintable(QString::number(timers.elapsed().count())));
        // Within that one transfer no subject of its server is left in the queue.
        QList<qint64> queued;
        for (const DownloadItem &item : controller.downloadQueue()->items())
            queued << item.courseId;
        QCOMPARE(queued, elsewhere);
        QVERIFY(probeServer(_server));
        QCOMPARE(downloadRequests(), (QStringList { downloadPath(191), QStringLiteral("/probe") }));
        QStringList shown;
        for (qint64 id : updates)
            shown << QStringLiteral("Error updating C%1. The installed content is kept").arg(id);
        QCOMPARE(_messages, shown);
        for (qint64 id : slow) {
            const CourseStatus &course = queuedCourse(*package, id);
            QVERIFY(controller.transferFailed(course));
            QCOMPARE(course.downloaded, updates.contains(id));
            QCOMPARE(course.installed_version, qint64(updates.contains(id) ? 8 : 0));
            QCOMPARE(
                CourseDownloadState::from(course, controller.getDownloadItem(course), controller.transferFailed(course))
                    .label,
                updates.contains(id) ? QStringLiteral("Update available")
                                     : QStringLiteral("Download failed. Tap to try again"));
            QVERIFY(!QFileInfo::exists(FileHandler::getCourseZipFile(queuedExamContent, id)));
            QVERIFY(!QFileInfo::exists(DownloadFile::partPath(FileHandler::getCourseZipFile(queuedExamContent, id))));
        }
        for (qint64 id : elsewhere)
            QTRY_VERIFY_WITH_TIMEOUT(queuedCourse(*package, id).downloaded && !controller.isUnzipping(), 20000);

        // A tap on a failed tile fetches its subject afresh, with limits of its own.
        _server.clearRequests();
        for (qint64 id : slow) {
            serveSubject(id, 9);
            awaitTask(controller.handleCourseDownloadTap(queuedCourse(*package, id)));
        }
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(subjects.begin(), subjects.end(),
                                             [&](qint64 id) { return queuedCourse(*package, id).downloaded; })
                                     && !controller.isUnzipping(),
                                 20000);
        QStringList fetched;
        for (qint64 id : slow) {
            fetched << downloadPath(id);
            QCOMPARE(queuedCourse(*package, id).installed_version, qint64(9));
            QVERIFY(!controller.transferFailed(queuedCourse(*package, id)));
        }
        QCOMPARE(downloadRequests(), fetched);
        QCOMPARE(_messages, shown);
    }

    void noLengthNoProgressUntilTheEnd()
    {
        StandInServer::Reply reply;
        reply.body = zipArchiveBytes(subjectZipEntries(81, 9));
        reply.noLength = true;
        _server.on(downloadPath(81), reply);
        auto package = queuedPackage({ 81 });
        CoursesDownloadController controller(package, messagesOnly());
        awaitTask(controller.init());
        QList<double> percentsWhileDownloading;
        connect(controller.downloadQueue(), &QAbstractItemModel::dataChanged, this, [&] {
            for (const DownloadItem &item : controller.downloadQueue()->items()) {
                if (item.status == DownloadItemStatus::downloading)
                    percentsWhileDownloading << item.downloadPercent;
            }
        });
        controller.downloadAll(queuedExamContent);
        QTRY_VERIFY_WITH_TIMEOUT(queuedCourse(*package, 81).downloaded, 20000);
        for (double percent : percentsWhileDownloading)
            QCOMPARE(percent, 0.0);
        QCOMPARE(controller.getDownloadItem(queuedCourse(*package, 81))->downloadPercent, 100.0);
    }

    void extraction_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<qint64>("installedVersion");
        QTest::addColumn<QString>("reason"); // the start of the refusal's reason
        const QList<Entry> good = subjectZipEntries(91, 7);
        QTest::newRow("good zip: version from its course file") << good << true << qint64(7) << "";
        QTest::newRow("no sessions file")
            << QList<Entry> { good.at(0), good.at(1) } << false << qint64(0) << "The zip holds no papers of subject 91";
        QTest::newRow("undecipherable course file")
            << QList<Entry> { good.at(0), Entry::file("questions/course_91.json", "not enciphered"), good.at(2) }
            << false << qint64(0) << "The course file of subject 91 is missing or cannot be read";
        QTest::newRow("course file that is no course")
            << QList<Entry> { good.at(0), Entry::file("questions/course_91.json", encipheredContent("[1,2]")),
                              good.at(2) }
            << false << qint64(0) << "The course file of subject 91 does not decode: ";
        QTest::newRow("course file nested past 64 levels") << QList<Entry> {
            good.at(0),
            Entry::file("questions/course_91.json",
                        encipheredContent(QByteArray(R"({"id":91,"course_code":"C91","version":7,"notes":)")
                                          + nestedJson(100000) + "}")),
            good.at(2)
        } << false << qint64(0) << "The course file of subject 91 does not decode: ";
        QTest::newRow("not a zip") << QList<Entry> {} << false << qint64(0) << "The file is not a zip";
    }

    void extraction()
    {
        QFETCH(QList<Entry>, entries);
        QFETCH(bool, installed);
        QFETCH(qint64, installedVersion);
        QFETCH(QString, reason);
        StandInServer::Reply reply;
        reply.body = entries.isEmpty() ? QByteArray("no zip here") : zipArchiveBytes(entries);
        _server.on(downloadPath(91), reply);
        auto package = queuedPackage({ 91 }, 7);
        queuedCourse(*package, 91).file_size = reply.body.size(); // the catalogue's size of what it serves
        CoursesDownloadController controller(package, messagesOnly());
        awaitTask(controller.init());
        controller.downloadAll(queuedExamContent);
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isDownloading() && !controller.isUnzipping()
                                     && (queuedCourse(*package, 91).downloaded || !_messages.isEmpty()),
                                 20000);
        const CourseStatus &course = queuedCourse(*package, 91);
        QCOMPARE(course.downloaded, installed);
        QCOMPARE(course.installed_version, installedVersion);
        const QString zip = FileHandler::getCourseZipFile(queuedExamContent, 91);
        if (installed) {
            QVERIFY(_messages.isEmpty());
            QVERIFY(QFileInfo::exists(zip)); // the zip stays in the zip folder
            QCOMPARE(controller.getDownloadItem(course)->zipStatus, ZipStatus::unzipped);
        } else {
            // The message says why the zip was refused.
            QCOMPARE(_messages.size(), 1);
            QVERIFY2(_messages.front().startsWith("Error downloading C91: " + reason), qPrintable(_messages.front()));
            QVERIFY(!course.isArchived);
            QVERIFY(!QFileInfo::exists(zip));
            QVERIFY(!controller.getDownloadItem(course));
            // Nothing of the refused zip moved in.
            QVERIFY(!QFileInfo::exists(contentDir() + "questions/course_91.json"));
            QVERIFY(!QFileInfo::exists(contentDir() + "questions/course_91_sessions.json"));
        }
    }

    void tapConfirmations()
    {
        installOnDisk(103, 9);
        serveSubject(101, 9, 1500); // still running when tapped again
        serveSubject(102, 9);
        serveSubject(103, 9);
        auto package = queuedPackage({ 101, 102, 103 });
        QList<DownloadConfirmation> asked;
        QList<bool> answers;
        CoursesDownloadController::Sources sources = messagesOnly();
        sources.confirm = [&asked, &answers](DownloadConfirmation confirmation) -> QCoro::Task<bool> {
            asked << confirmation;
            const bool answer = answers.isEmpty() ? true : answers.takeFirst();
            return [](bool value) -> QCoro::Task<bool> { co_return value; }(answer);
        };
        CoursesDownloadController controller(package, sources);
        awaitTask(controller.init());

        // The first tap of the visit asks; cancelling it queues nothing.
        answers = { false };
        awaitTask(controller.handleCourseDownloadTap(queuedCourse(*package, 101)));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).title, QStringLiteral("Download C101 content"));
        QCOMPARE(asked.at(0).message,
                 QStringLiteral("Do you want to download C101 content of size %1?")
                     .arg(queuedCourse(*package, 101).fileSize()));
        QVERIFY(asked.at(0).message.contains("KB"));
        QCOMPARE(asked.at(0).confirmLabel, QStringLiteral("Download content"));
        QCOMPARE(asked.at(0).cancelLabel, QStringLiteral("Cancel"));
        QCOMPARE(controller.downloadQueue()->rowCount(), 0);
        QVERIFY(!controller.downloadConfirmed());

        awaitTask(controller.handleCourseDownloadTap(queuedCourse(*package, 101)));
        QCOMPARE(asked.size(), 2);
        QVERIFY(controller.downloadConfirmed());
        QCOMPARE(controller.getDownloadItem(queuedCourse(*package, 101))->status, DownloadItemStatus::downloading);

        // Later taps skip the question.
        awaitTask(controller.handleCourseDownloadTap(queuedCourse(*package, 102)));
        QCOMPARE(asked.size(), 2);
        QCOMPARE(controller.getDownloadItem(queuedCourse(*package, 102))->status, DownloadItemStatus::queued);

        // A tap on a running entry leaves it and its request alone.
        awaitTask(controller.handleCourseDownloadTap(queuedCourse(*package, 101)));
        QCOMPARE(asked.size(), 2);
        QCOMPARE(controller.downloadQueue()->rowCount(), 2);
        QCOMPARE(controller.getDownloadItem(queuedCourse(*package, 101))->status, DownloadItemStatus::downloading);

        // An installed subject asks for the redownload.
        QVERIFY(queuedCourse(*package, 103).downloaded);
        answers = { false };
        awaitTask(controller.handleCourseDownloadTap(queuedCourse(*package, 103)));
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked.at(2).title, QStringLiteral("Redownload"));
        QCOMPARE(asked.at(2).message, QStringLiteral("Do you want to redownload C103 content?"));
        QCOMPARE(asked.at(2).confirmLabel, QStringLiteral("Redownload content"));
        QVERIFY(!controller.getDownloadItem(queuedCourse(*package, 103)));
        awaitTask(controller.handleCourseDownloadTap(queuedCourse(*package, 103)));
        QVERIFY(controller.getDownloadItem(queuedCourse(*package, 103)));

        QTRY_VERIFY_WITH_TIMEOUT(queuedCourse(*package, 101).downloaded && queuedCourse(*package, 102).downloaded
                                     && queuedCourse(*package, 103).downloaded && !controller.isUnzipping(),
                                 20000);
        QCOMPARE(downloadRequests().count(downloadPath(101)), 1);
        QCOMPARE(downloadRequests().count(downloadPath(103)), 1);
    }

    void importOfNothing()
    {
        ContentLoaderController::Sources sources;
        sources.showMessage = [this](const QString &text) { _messages << text; };
        sources.pickFile = []() -> QCoro::Task<QString> { co_return QString(); };
        ContentLoaderController loader(sources);
        QSignalSpy statuses(&loader, &ContentLoaderController::statusChanged);
        awaitTask(loader.loadFromFile(queuedPackage({ 111 }), queuedExamContent));
        QCOMPARE(_messages, QStringList { "No file selected" });
        QCOMPARE(statuses.count(), 0);
        QCOMPARE(loader.status(), ContentLoaderController::Status::none);
    }

    void importEndsProcessing_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("message");
        QTest::newRow("a subject zip") << subjectZipEntries(111, 4) << true
                                       << QStringLiteral("Imported C111 (1 paper) into E6");
        QTest::newRow("not a zip") << QList<Entry> {} << false
                                   << QStringLiteral("Import failed: The file is not a zip");
        QTest::newRow("a hostile zip") << QList<Entry> { Entry::file("../evil.json", "x") } << false
                                       << QStringLiteral(
                                              "Import failed: The zip entry \"../evil.json\" leaves its folder");
    }

    void importEndsProcessing()
    {
        QFETCH(QList<Entry>, entries);
        QFETCH(bool, succeeds);
        QFETCH(QString, message);
        const QString picked = _dir->filePath("picked.zip");
        if (entries.isEmpty())
            put(picked, "no zip here");
        else
            QVERIFY(zipfixture::write(picked, entries));
        ContentLoaderController::Sources sources;
        sources.showMessage = [this](const QString &text) { _messages << text; };
        sources.pickFile = [picked]() -> QCoro::Task<QString> { co_return picked; };
        ContentLoaderController loader(sources);
        // The import's course: loading on and off, the status between.
        QStringList states;
        connect(&loader, &ContentLoaderController::loadingChanged, this,
                [&] { states << (loader.loading() ? "loading" : "idle"); });
        connect(&loader, &ContentLoaderController::statusChanged, this, [&] {
            states << (loader.status() == ContentLoaderController::Status::completed ? "completed" : "none");
        });
        QSignalSpy loaded(&loader, &ContentLoaderController::contentLoaded);
        auto package = queuedPackage({ 111 }, 4);

        awaitTask(loader.loadFromFile(package, queuedExamContent));
        if (succeeds) {
            QCOMPARE(states, (QStringList { "loading", "completed", "idle" }));
            QCOMPARE(loader.errorText(), QString());
            QCOMPARE(_messages, QStringList { message });
            QCOMPARE(loaded.count(), 1);
            // The package was recomputed: the set-up page shows the subject at once.
            QVERIFY(queuedCourse(*package, 111).downloaded);
            QCOMPARE(queuedCourse(*package, 111).installed_version, 4);
        } else {
            QCOMPARE(states, (QStringList { "loading", "idle" }));
            QCOMPARE(loader.status(), ContentLoaderController::Status::none);
            QCOMPARE(loader.errorText(), message);
            QCOMPARE(_messages, QStringList { message });
            QCOMPARE(loaded.count(), 0);
            QVERIFY(!QFileInfo::exists(_dir->filePath("extract/evil.json")));
        }
        // Try again imports the same file again, with the same outcome.
        _messages.clear();
        states.clear();
        loader.retry();
        QTRY_VERIFY_WITH_TIMEOUT(!loader.loading(), 20000);
        const QStringList again =
            succeeds ? QStringList { "loading", "none", "completed", "idle" } : QStringList { "loading", "idle" };
        QCOMPARE(states, again);
        QCOMPARE(_messages, QStringList { message });
        QCOMPARE(loader.errorText(), succeeds ? QString() : message);
    }

    // The package recomputed while a transfer is under way (its records replaced): the transfer
    // and the extraction that follows still mark their subject, which the page then counts.
    void recomputeDuringDownloads_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("a second set-up page of the package") << "second page";
        QTest::newRow("an import on the page") << "import";
        QTest::newRow("the update check") << "update check";
        QTest::newRow("another page while a tap's question is open") << "question";
    }

    void recomputeDuringDownloads()
    {
        QFETCH(QString, trigger);
        serveSubject(121, 9);
        serveSubject(122, 9);
        serveSubject(123, 9);
        const QString picked = _dir->filePath("picked.zip");
        QVERIFY(zipfixture::write(picked, subjectZipEntries(123, 9)));
        auto package = queuedPackage({ 121, 122, 123 });
        if (trigger == "question") {
            CoursesDownloadController::Sources sources = messagesOnly();
            sources.confirm = [package](DownloadConfirmation) { return yesAfterRecomputing(package); };
            CoursesDownloadController::setDefaultSources(sources);
        }
        std::unique_ptr<PackageSetupController> page = openedSetupPage(package);
        QTRY_VERIFY_WITH_TIMEOUT(!page->downloadController()->isPreparing(), valgrindSizedWaitMs);

        _gated.arm();
        if (trigger == "question") {
            page->tapCourse(queuedExamContent, 121);
            QTRY_COMPARE_WITH_TIMEOUT(_gated.held, 1, valgrindSizedWaitMs);
        }
        page->downloadAll(queuedExamContent);
        QTRY_COMPARE_WITH_TIMEOUT(_gated.held, 1, valgrindSizedWaitMs);
        std::unique_ptr<PackageSetupController> second;
        if (trigger == "question") {
            QVERIFY(page->downloadController()->downloadConfirmed());
        } else if (trigger == "second page") {
            second = openedSetupPage(package);
            QTRY_VERIFY_WITH_TIMEOUT(!second->downloadController()->isPreparing(), valgrindSizedWaitMs);
        } else if (trigger == "import") {
            ContentLoaderController *loader = page->contentLoaderController();
            awaitTask(loader->importFile(package, queuedExamContent, picked),
                      std::chrono::milliseconds(valgrindSizedWaitMs));
            QCOMPARE(loader->status(), ContentLoaderController::Status::completed);
        } else {
            ContentUpdateChecker::Sources sources;
            sources.refresh = []() -> QCoro::Task<std::pair<std::vector<std::shared_ptr<Package>>, bool>> {
                co_return std::make_pair(std::vector<std::shared_ptr<Package>>(), false);
            };
            sources.showMessage = [this](const QString &text) { _messages << text; };
            sources.showUpdateDialog = [](ContentUpdateChecker::Offer) {};
            ContentUpdateChecker checker(package, sources);
            QCOMPARE(awaitTask(checker.checkForUpdates(), std::chrono::milliseconds(valgrindSizedWaitMs)),
                     ContentUpdateChecker::Outcome::updatesFound);
        }
        QCOMPARE(page->downloadController()->downloadQueue()->data(
                     page->downloadController()->downloadQueue()->index(0), DownloadQueueModel::CourseCodeRole),
                 QVariant(QStringLiteral("C121")));
        _gated.open();

        QTRY_COMPARE_WITH_TIMEOUT(page->examContentCountText(queuedExamContent), QStringLiteral("3 of 3 downloaded"),
                                  valgrindSizedWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!page->downloadController()->isUnzipping(), valgrindSizedWaitMs);
        for (qint64 id : { 121, 122, 123 }) {
            const CourseStatus &course = queuedCourse(*package, id);
            QVERIFY(course.downloaded);
            QCOMPARE(course.installed_version, 9);
            QCOMPARE(CourseDownloadState::from(course, page->queueEntry(course)).label,
                     QStringLiteral("Ready offline"));
        }
        QVERIFY(_messages.isEmpty());
    }

    // A failed transfer or a refused zip of a subject that is installed leaves it installed (its
    // files untouched) and says that its update failed.
    void failedUpdateKeepsTheSubject_data()
    {
        QTest::addColumn<qint64>("installedVersion");
        QTest::addColumn<bool>("tapped");
        QTest::addColumn<bool>("cutOff");
        QTest::addColumn<QString>("label");
        QTest::newRow("redownload cut off") << qint64(9) << true << true << "Ready offline";
        QTest::newRow("update cut off") << qint64(8) << false << true << "Update available";
        QTest::newRow("redownload of a zip that is refused") << qint64(9) << true << false << "Ready offline";
        QTest::newRow("update with a zip that is refused") << qint64(8) << false << false << "Update available";
    }

    void failedUpdateKeepsTheSubject()
    {
        QFETCH(qint64, installedVersion);
        QFETCH(bool, tapped);
        QFETCH(bool, cutOff);
        QFETCH(QString, label);
        installOnDisk(131, installedVersion);
        const QByteArray courseFile = fileContents(contentDir() + "questions/course_131.json");
        const QByteArray sessionsFile = fileContents(contentDir() + "questions/course_131_sessions.json");
        StandInServer::Reply failing;
        if (cutOff) {
            failing.body = zipArchiveBytes(subjectZipEntries(131, 9, 8));
            failing.cutOffAfter = 20000;
        } else {
            QList<Entry> entries = subjectZipEntries(131, 9);
            entries[1] = Entry::file("questions/course_131.json", "not enciphered");
            failing.body = zipArchiveBytes(entries);
        }
        _server.on(downloadPath(131), failing);
        CoursesDownloadController::Sources sources = messagesOnly();
        sources.confirm = [](DownloadConfirmation) -> QCoro::Task<bool> { co_return true; };
        CoursesDownloadController::setDefaultSources(sources);
        auto package = queuedPackage({ 131 });
        queuedCourse(*package, 131).file_size = failing.body.size(); // the catalogue's size of what it serves
        std::unique_ptr<PackageSetupController> page = openedSetupPage(package);
        QTRY_VERIFY(!page->downloadController()->isPreparing());
        QCOMPARE(page->readyText(), QStringLiteral("1 of 1 subjects ready"));

        if (tapped)
            page->tapCourse(queuedExamContent, 131);
        else
            page->downloadAll(queuedExamContent);
        QTRY_VERIFY_WITH_TIMEOUT(!_messages.isEmpty(), 20000);
        QTRY_VERIFY(!page->downloadController()->isDownloading() && !page->downloadController()->isUnzipping());
        // A refused zip says why.
        QCOMPARE(_messages,
                 QStringList { cutOff ? QStringLiteral("Error updating C131. The installed content is kept")
                                      : QStringLiteral("Error updating C131: The course file of subject 131 is "
                                                       "missing or cannot be read. The installed content is kept") });
        QCOMPARE(downloadRequests().count(downloadPath(131)), 1);
        const CourseStatus &course = queuedCourse(*package, 131);
        QVERIFY(course.downloaded);
        QCOMPARE(course.installed_version, installedVersion);
        QVERIFY(!page->queueEntry(course));
        QCOMPARE(CourseDownloadState::from(course, nullptr).label, label);
        QCOMPARE(page->readyText(), QStringLiteral("1 of 1 subjects ready"));
        QCOMPARE(page->examContentCountText(queuedExamContent), QStringLiteral("1 of 1 downloaded"));
        QCOMPARE(fileContents(contentDir() + "questions/course_131.json"), courseFile);
        QCOMPARE(fileContents(contentDir() + "questions/course_131_sessions.json"), sessionsFile);
        QVERIFY(!QFileInfo::exists(FileHandler::getCourseZipFile(queuedExamContent, 131)));
    }

    // An import over an installed subject: a zip with a subject whose files do not decode (or
    // with no subject) is refused whole, says why, and the installed files stay byte for byte.
    void importRefusesSubjectsThatDoNotDecode_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<QString>("message");
        const QList<Entry> good = subjectZipEntries(141, 9);
        const Entry papers = good.at(2);
        QTest::newRow("only a plain-text course file")
            << QList<Entry> { Entry::file("questions/course_141.json", "a plain text") }
            << "Import failed: The zip holds no papers of subject 141";
        QTest::newRow("a plain-text course file beside its papers")
            << QList<Entry> { Entry::file("questions/course_141.json", "a plain text"), papers }
            << "Import failed: The course file of subject 141 is missing or cannot be read";
        QTest::newRow("a course file that is no course")
            << QList<Entry> { Entry::file("questions/course_141.json", encipheredContent("[1,2]")), papers }
            << "Import failed: The course file of subject 141 does not decode: ";
        QTest::newRow("papers that are not papers")
            << QList<Entry> { good.at(1),
                              Entry::file("questions/course_141_sessions.json", encipheredContent(R"({"id":1})")) }
            << "Import failed: The papers file of subject 141 does not decode: ";
        QTest::newRow("plain-text papers")
            << QList<Entry> { good.at(1), Entry::file("questions/course_141_sessions.json", "[]") }
            << "Import failed: The papers file of subject 141 cannot be read";
        QTest::newRow("a good subject beside one that does not decode")
            << (QList<Entry> { good.at(1), good.at(2), Entry::file("questions/course_142.json", "a plain text"),
                               Entry::file("questions/course_142_sessions.json", encipheredContent("[]")) })
            << "Import failed: The course file of subject 142 is missing or cannot be read";
        QTest::newRow("no subject") << QList<Entry> { Entry::file("images/session14101_a.png", "png") }
                                    << "Import failed: The zip holds no subject";
    }

    void importRefusesSubjectsThatDoNotDecode()
    {
        QFETCH(QList<Entry>, entries);
        QFETCH(QString, message);
        installOnDisk(141, 7);
        const QString folder = contentDir();
        const QStringList installed { "questions/course_141.json", "questions/course_141_sessions.json" };
        QList<QByteArray> before;
        for (const QString &file : installed)
            before << fileContents(folder + file);
        const QString picked = _dir->filePath("picked.zip");
        QVERIFY(zipfixture::write(picked, entries));
        ContentLoaderController::Sources sources;
        sources.showMessage = [this](const QString &text) { _messages << text; };
        ContentLoaderController loader(sources);
        QSignalSpy loaded(&loader, &ContentLoaderController::contentLoaded);
        auto package = queuedPackage({ 141 }, 9);
        awaitTask(PackageHandler().processSinglePackage(package));
        QCOMPARE(queuedCourse(*package, 141).installed_version, 7);

        awaitTask(loader.importFile(package, queuedExamContent, picked));
        QCOMPARE(_messages.size(), 1);
        QVERIFY2(_messages.front().startsWith(message), qPrintable(_messages.front()));
        QCOMPARE(loader.status(), ContentLoaderController::Status::none);
        QCOMPARE(loaded.count(), 0);
        for (int i = 0; i < installed.size(); ++i)
            QCOMPARE(fileContents(folder + installed.at(i)), before.at(i));
        const QStringList present = QDir(folder + "questions").entryList(QDir::Files);
        QCOMPARE(present, (QStringList { "course_141.json", "course_141_sessions.json" }));
        QVERIFY(!QFileInfo::exists(folder + "images"));
        QVERIFY(queuedCourse(*package, 141).downloaded);
        QCOMPARE(queuedCourse(*package, 141).installed_version, 7);
    }

    // A zip of a subject that is not one of the chosen exam content's is refused with a message
    // that names where it belongs, and nothing of it is written.
    void importOfAnotherExamContentIsRefused_data()
    {
        QTest::addColumn<qint64>("courseId");
        QTest::addColumn<QString>("examContent"); // the course file's "exam_content_id", or none
        QTest::addColumn<QString>("message");
        QTest::newRow("its course file names another exam content")
            << qint64(151) << "3"
            << "Import failed: The zip holds C151 of WAEC, not a subject of E6";
        QTest::newRow("the catalogue lists it under another exam content")
            << qint64(152) << ""
            << "Import failed: The zip holds C152 of WAEC, not a subject of E6";
        QTest::newRow("an exam content the catalogue does not know")
            << qint64(153) << "9"
            << "Import failed: The zip holds C153 of another exam, not a subject of E6";
        QTest::newRow("a subject no exam content offers")
            << qint64(154) << ""
            << "Import failed: The zip holds C154, which is not a subject of E6";
        QTest::newRow("a subject of this exam content by its file, but not offered")
            << qint64(155) << "6"
            << "Import failed: The zip holds C155, which is not a subject of E6";
    }

    void importOfAnotherExamContentIsRefused()
    {
        QFETCH(qint64, courseId);
        QFETCH(QString, examContent);
        QFETCH(QString, message);
        // The device's catalogue holds another package whose exam content 3, WAEC, lists 151 and 152.
        const QByteArray other =
            R"({"id":41,"name":"waec","identifier":"W","has_theory":false,"display_name":"W","year_version":"2024","exam_contents":[{"id":3,"exam_name":"WAEC","courses":[{"id":151,"exam_content_id":3,"course_code":"C151","topics_count":1,"sessions_count":1},{"id":152,"exam_content_id":3,"course_code":"C152","topics_count":1,"sessions_count":1}]}]})";
        awaitTask(PackageService::instance().add(std::make_shared<Package>(Package::fromJson(parseJson(other)))));
        QList<Entry> entries = subjectZipEntries(courseId, 4, 2);
        if (!examContent.isEmpty())
            entries[1] = Entry::file(
                QStringLiteral("questions/course_%1.json").arg(courseId),
                encipheredContent(QStringLiteral(R"({"id":%1,"exam_content_id":%2,"course_code":"C%1","version":4})")
                                      .arg(courseId)
                                      .arg(examContent)
                                      .toUtf8()));
        const QString picked = _dir->filePath("picked.zip");
        QVERIFY(zipfixture::write(picked, entries));
        ContentLoaderController::Sources sources;
        sources.showMessage = [this](const QString &text) { _messages << text; };
        ContentLoaderController loader(sources);
        QSignalSpy loaded(&loader, &ContentLoaderController::contentLoaded);
        auto package = queuedPackage({ 111 });

        awaitTask(loader.importFile(package, queuedExamContent, picked));
        QCOMPARE(_messages, QStringList { message });
        QCOMPARE(loader.status(), ContentLoaderController::Status::none);
        QCOMPARE(loaded.count(), 0);
        QVERIFY(!QFileInfo::exists(contentDir()));
    }

    // An import writes only the declared subject's own files: another subject's paper and its
    // pictures, files beside the subject and folders of its own are left out (and counted in the
    // message), and the installed subject they name stays as it is.
    void importWritesOnlyTheSubjectsOwnFiles()
    {
        const QString folder = contentDir();
        put(folder + "questions/course_session_9901_questions.json", "installed paper of subject 99");
        put(folder + "images/session9901_map.png", "installed picture of subject 99");
        QList<Entry> entries = subjectZipEntries(161, 4);
        const QByteArray topics = encipheredContent(R"([{"id":161001,"course_id":161,"title":"T"}])");
        entries << Entry::file("questions/course_161_topics.json", topics)
                << Entry::file("questions/course_session_1610_questions.json", encipheredContent("[]"))
                << Entry::file("images/session1610_graph.png", "graph") << Entry::file("images/topic161001_a.png", "a")
                << Entry::file("questions/classes_6.json", "[]")
                << Entry::file("questions/course_session_9901_questions.json", "replaced")
                << Entry::file("images/session9901_map.png", "replaced") << Entry::file("images/topic99001_b.png", "b")
                << Entry::file("readme.txt", "hello") << Entry::folder("__MACOSX/")
                << Entry::file("__MACOSX/._readme.txt", "x");
        const QString picked = _dir->filePath("picked.zip");
        QVERIFY(zipfixture::write(picked, entries));
        ContentLoaderController::Sources sources;
        sources.showMessage = [this](const QString &text) { _messages << text; };
        ContentLoaderController loader(sources);
        auto package = queuedPackage({ 161 }, 4);

        awaitTask(loader.importFile(package, queuedExamContent, picked));
        QCOMPARE(_messages, QStringList { "Imported C161 (1 paper) into E6. 5 other files of the zip were left out" });
        QCOMPARE(loader.status(), ContentLoaderController::Status::completed);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 (QStringList { "images", "questions" }));
        QCOMPARE(
            QDir(folder + "questions").entryList(QDir::Files),
            (QStringList { "classes_6.json", "course_161.json", "course_161_sessions.json", "course_161_topics.json",
                           "course_session_1610_questions.json", "course_session_9901_questions.json" }));
        QCOMPARE(QDir(folder + "images").entryList(QDir::Files),
                 (QStringList { "session1610_graph.png", "session9901_map.png", "topic161001_a.png" }));
        QCOMPARE(fileContents(folder + "questions/course_session_9901_questions.json"),
                 QByteArray("installed paper of subject 99"));
        QCOMPARE(fileContents(folder + "images/session9901_map.png"), QByteArray("installed picture of subject 99"));
        QVERIFY(queuedCourse(*package, 161).downloaded);
    }

    // A zip whose subject claims a paper or a topic of another installed subject is refused,
    // downloaded or imported alike: its files would go over that subject's, which stays byte for
    // byte, and so does the classes file the zip also brings.
    void anotherSubjectsPaperIsRefused_data()
    {
        QTest::addColumn<bool>("download");      // else an import
        QTest::addColumn<QByteArray>("claimed"); // added to subject 181's zip
        QTest::addColumn<QString>("reason");
        const QByteArray paper =
            R"(sessions:[{"id":1810,"course_id":181,"session":"2020"},{"id":9901,"course_id":181,"session":"2021"}])";
        const QByteArray topic = R"(topics:[{"id":99001,"course_id":181,"title":"T"}])";
        for (const bool download : { false, true }) {
            const char *road = download ? "download" : "import";
            QTest::addRow("%s: a paper of the installed subject", road)
                << download << paper << "The zip's paper 9901 of C181 is a paper of C99, installed already";
            QTest::addRow("%s: a topic of the installed subject", road)
                << download << topic << "The zip's topic 99001 of C181 is a topic of C99, installed already";
        }
    }

    void anotherSubjectsPaperIsRefused()
    {
        QFETCH(bool, download);
        QFETCH(QByteArray, claimed);
        QFETCH(QString, reason);
        const QString folder = contentDir();
        installOnDisk(99, 4);
        put(folder + "questions/course_99_sessions.json",
            encipheredContent(R"([{"id":9901,"course_id":99,"session":"2019"}])"));
        put(folder + "questions/course_99_topics.json",
            encipheredContent(R"([{"id":99001,"course_id":99,"title":"S"}])"));
        put(folder + "questions/course_session_9901_questions.json", "installed paper of subject 99");
        put(folder + "images/topic99001_map.png", "installed picture of subject 99");
        const QByteArray installedClasses = R"([{"id":1,"title":"A"}])";
        put(folder + "questions/classes_6.json", installedClasses);
        QList<Entry> entries = subjectZipEntries(181, 4);
        entries << Entry::file("questions/classes_6.json", R"([{"id":1,"title":"replaced"}])");
        const qsizetype colon = claimed.indexOf(':');
        const QByteArray kind = claimed.left(colon);
        const QByteArray records = claimed.mid(colon + 1);
        if (kind == "sessions")
            entries[2] = Entry::file("questions/course_181_sessions.json", encipheredContent(records));
        else
            entries << Entry::file("questions/course_181_topics.json", encipheredContent(records));
        entries << Entry::file("questions/course_session_9901_questions.json", "replaced")
                << Entry::file("images/topic99001_map.png", "replaced");
        auto package = queuedPackage({ 99, 181 }, 4);

        const std::optional<ContentLoaderController::Status> imported = bringIn(download, entries, package, 181);
        QCOMPARE(_messages, QStringList { (download ? "Error downloading C181: " : "Import failed: ") + reason });
        if (download)
            QVERIFY(!QFileInfo::exists(FileHandler::getCourseZipFile(queuedExamContent, 181)));
        else
            QVERIFY(imported == ContentLoaderController::Status::none);
        QVERIFY(!queuedCourse(*package, 181).downloaded);
        QCOMPARE(fileContents(folder + "questions/course_session_9901_questions.json"),
                 QByteArray("installed paper of subject 99"));
        QCOMPARE(fileContents(folder + "images/topic99001_map.png"), QByteArray("installed picture of subject 99"));
        QCOMPARE(fileContents(folder + "questions/classes_6.json"), installedClasses);
        QVERIFY(!QFileInfo::exists(folder + "questions/course_181.json"));
    }

    // The exam content's classes files that a zip brings are merged with the installed ones,
    // downloaded or imported alike: what only adds or repeats goes in beside what is there, and
    // so does a change of the zip's own subject's class or link; a change of another subject's, or
    // a file that contradicts itself or does not decode, refuses the zip and the installed files
    // stay byte for byte. A link of a topic that is not the zip's (another installed subject's, or
    // no subject's) is left out, new or moved: the readers, Practice by Class among them, never
    // see it, and so is a new class that no link of the zip's own topics names. Installed: class 1 of subject 99's topic 99001, class 3 of topic 181001 (of subject
    // 181, which the zip brings with its topics 181001 and 181002).
    void classesFilesAreMerged_data()
    {
        QTest::addColumn<bool>("download");             // else an import
        QTest::addColumn<QByteArray>("classes");        // the zip's classes file, or none
        QTest::addColumn<QByteArray>("links");          // the zip's links file, or none
        QTest::addColumn<QStringList>("mergedClasses"); // "id:title", as the folder holds them after
        QTest::addColumn<QStringList>("mergedLinks");   // "id:class:topic"
        QTest::addColumn<QString>("reason");            // of the refusal; none: merged
        const QStringList installedClasses { "1:A", "3:Own" };
        const QStringList installedLinks { "10:1:99001", "30:3:181001" };
        for (const bool download : { false, true }) {
            const char *road = download ? "download" : "import";
            QTest::addRow("%s: the same files", road)
                << download << QByteArray(R"([{"id":1,"title":"A"},{"id":3,"title":"Own"}])")
                << QByteArray(R"([{"id":10,"classification_id":1,"topic_id":99001},)"
                              R"({"id":30,"classification_id":3,"topic_id":181001}])")
                << installedClasses << installedLinks << QString();
            QTest::addRow("%s: a new class and link, an installed one left out", road)
                << download << QByteArray(R"([{"id":1,"title":"A"},{"id":2,"title":"B"}])")
                << QByteArray(R"([{"id":20,"classification_id":2,"topic_id":181001}])")
                << QStringList { "1:A", "3:Own", "2:B" } << QStringList { "10:1:99001", "30:3:181001", "20:2:181001" }
                << QString();
            QTest::addRow("%s: its own class renamed, its own topic linked anew", road)
                << download << QByteArray(R"([{"id":3,"title":"Own, renamed"}])")
                << QByteArray(R"([{"id":30,"classification_id":1,"topic_id":181001}])")
                << QStringList { "1:A", "3:Own, renamed" } << QStringList { "10:1:99001", "30:1:181001" } << QString();
            QTest::addRow("%s: another subject's class renamed", road)
                << download << QByteArray(R"([{"id":1,"title":"Z"}])") << QByteArray() << installedClasses
                << installedLinks
                << R"(The zip's questions/classes_6.json changes class 1 "A", which belongs to another installed subject)";
            QTest::addRow("%s: another subject's topic linked to another class", road)
                << download << QByteArray() << QByteArray(R"([{"id":10,"classification_id":3,"topic_id":99001}])")
                << installedClasses << installedLinks
                << "The zip's questions/topic_classes_6.json changes the link 10 of topic 99001 to class 1, which "
                   "belongs to another installed subject";
            QTest::addRow("%s: a new link of another subject's topic to its class", road)
                << download << QByteArray() << QByteArray(R"([{"id":40,"classification_id":3,"topic_id":99001}])")
                << installedClasses << installedLinks << QString();
            QTest::addRow("%s: a new link of another subject's topic to a class of its own", road)
                << download << QByteArray(R"([{"id":2,"title":"B"}])")
                << QByteArray(R"([{"id":20,"classification_id":2,"topic_id":181002},)"
                              R"({"id":40,"classification_id":2,"topic_id":99001}])")
                << QStringList { "1:A", "3:Own", "2:B" } << QStringList { "10:1:99001", "30:3:181001", "20:2:181002" }
                << QString();
            QTest::addRow("%s: a new class no link names, left out", road)
                << download << QByteArray(R"([{"id":2,"title":"B"}])") << QByteArray() << installedClasses
                << installedLinks << QString();
            QTest::addRow("%s: a new class linked only to another subject's topic, both left out", road)
                << download << QByteArray(R"([{"id":2,"title":"B"}])")
                << QByteArray(R"([{"id":40,"classification_id":2,"topic_id":99001}])") << installedClasses
                << installedLinks << QString();
            QTest::addRow("%s: the exam content's whole classes file, one new class linked to its topic", road)
                << download
                << QByteArray(R"([{"id":1,"title":"A"},{"id":2,"title":"B"},{"id":3,"title":"Own"},)"
                              R"({"id":4,"title":"D"},{"id":5,"title":"E"}])")
                << QByteArray(R"([{"id":50,"classification_id":5,"topic_id":555001},)"
                              R"({"id":20,"classification_id":4,"topic_id":181002}])")
                << QStringList { "1:A", "3:Own", "4:D" } << QStringList { "10:1:99001", "30:3:181001", "20:4:181002" }
                << QString();
            QTest::addRow("%s: a new link of a topic no subject holds", road)
                << download << QByteArray() << QByteArray(R"([{"id":50,"classification_id":3,"topic_id":555001}])")
                << installedClasses << installedLinks << QString();
            QTest::addRow("%s: its own link moved to a topic no subject holds", road)
                << download << QByteArray() << QByteArray(R"([{"id":30,"classification_id":3,"topic_id":555001}])")
                << installedClasses << installedLinks << QString();
            QTest::addRow("%s: its own link moved to another subject's topic", road)
                << download << QByteArray() << QByteArray(R"([{"id":30,"classification_id":3,"topic_id":99001}])")
                << installedClasses << installedLinks
                << "The zip's questions/topic_classes_6.json changes the link 30 of topic 181001 to class 3, which "
                   "belongs to another installed subject";
            QTest::addRow("%s: the exam content's whole links file, another subject's link given twice", road)
                << download << QByteArray()
                << QByteArray(R"([{"id":10,"classification_id":1,"topic_id":99001},)"
                              R"({"id":30,"classification_id":3,"topic_id":181001},)"
                              R"({"id":40,"classification_id":3,"topic_id":99001},)"
                              R"({"id":40,"classification_id":3,"topic_id":99001},)"
                              R"({"id":50,"classification_id":1,"topic_id":555001},)"
                              R"({"id":20,"classification_id":3,"topic_id":181002}])")
                << installedClasses << QStringList { "10:1:99001", "30:3:181001", "20:3:181002" } << QString();
            QTest::addRow("%s: a class given twice, differently", road)
                << download << QByteArray(R"([{"id":2,"title":"B"},{"id":2,"title":"C"}])") << QByteArray()
                << installedClasses << installedLinks
                << R"(The zip's questions/classes_6.json gives class 2 "C" twice, differently)";
            QTest::addRow("%s: a classes file that is no list of classes", road)
                << download << QByteArray(R"({"id":2,"title":"B"})") << QByteArray() << installedClasses
                << installedLinks << "The zip's questions/classes_6.json does not decode: ";
        }
    }

    void classesFilesAreMerged()
    {
        QFETCH(bool, download);
        QFETCH(QByteArray, classes);
        QFETCH(QByteArray, links);
        QFETCH(QStringList, mergedClasses);
        QFETCH(QStringList, mergedLinks);
        QFETCH(QString, reason);
        const QString folder = contentDir();
        installOnDisk(99, 4);
        put(folder + "questions/course_99_topics.json",
            encipheredContent(R"([{"id":99001,"course_id":99,"title":"S"}])"));
        const QByteArray installedClasses = R"([{"id":1,"title":"A"},{"id":3,"title":"Own"}])";
        const QByteArray installedLinks = R"([{"id":10,"classification_id":1,"topic_id":99001},)"
                                          R"({"id":30,"classification_id":3,"topic_id":181001}])";
        put(folder + "questions/classes_6.json", installedClasses);
        put(folder + "questions/topic_classes_6.json", installedLinks);
        QList<Entry> entries = subjectZipEntries(181, 4);
        entries << Entry::file("questions/course_181_topics.json",
                               encipheredContent(R"([{"id":181001,"course_id":181,"title":"T"},)"
                                                 R"({"id":181002,"course_id":181,"title":"U"}])"));
        if (!classes.isEmpty())
            entries << Entry::file("questions/classes_6.json", classes);
        if (!links.isEmpty())
            entries << Entry::file("questions/topic_classes_6.json", links);
        auto package = queuedPackage({ 99, 181 }, 4);

        bringIn(download, entries, package, 181);
        // A download that goes in says nothing; an import says what it brought.
        QCOMPARE(_messages.size(), download && reason.isEmpty() ? 0 : 1);
        if (!_messages.isEmpty()) {
            const QString message = reason.isEmpty()
                ? QStringLiteral("Imported C181 (1 paper) into E6")
                : (download ? "Error downloading C181: " : "Import failed: ") + reason;
            QVERIFY2(_messages.front().startsWith(message), qPrintable(_messages.front()));
        }
        QCOMPARE(queuedCourse(*package, 181).downloaded, reason.isEmpty());
        if (!reason.isEmpty()) {
            QCOMPARE(fileContents(folder + "questions/classes_6.json"), installedClasses);
            QCOMPARE(fileContents(folder + "questions/topic_classes_6.json"), installedLinks);
        }
        QStringList classesThere;
        for (const Json &c : parseJson(fileContents(folder + "questions/classes_6.json")))
            classesThere << QStringLiteral("%1:%2")
                                .arg(c.at("id").get<qint64>())
                                .arg(QString::fromStdString(c.at("title").get<std::string>()));
        QCOMPARE(classesThere, mergedClasses);
        QStringList linksThere;
        for (const Json &l : parseJson(fileContents(folder + "questions/topic_classes_6.json")))
            linksThere << QStringLiteral("%1:%2:%3")
                              .arg(l.at("id").get<qint64>())
                              .arg(l.at("classification_id").get<qint64>())
                              .arg(l.at("topic_id").get<qint64>());
        QCOMPARE(linksThere, mergedLinks);
        // What the readers of the classes see (Practice by Class lists a subject's topics by them).
        QStringList linksRead;
        for (const TopicClassification &l : awaitTask(FileReaderArchive(queuedExamContent).listTopicClasses({})))
            linksRead << QStringLiteral("%1:%2:%3").arg(l.id).arg(l.classification_id).arg(l.topic_id);
        QCOMPARE(linksRead, mergedLinks);
    }

    // Two zips whose classes files together pass what a read of JSON takes (its value budget,
    // jsonValueLimit()): the second is refused with its reason, downloaded or imported alike, and
    // the installed file stays byte for byte; the readers would refuse the merged file whole. Up
    // to the budget the second goes in and the merged file reads. A class counts 3 values in the
    // file's text, a link 4, the whole file 1. Subject 181's zip goes in first, then 182's. A new
    // class goes in only with a link of the zip's own topic, and such links reach their budget
    // before the classes do: for the classes file the first part is the folder's own, as an earlier
    // install left it, and the second zip links each of its classes to its topic.
    void classesMergePastTheReadLimitIsRefused_data()
    {
        QTest::addColumn<bool>("download"); // the second zip's road, else an import
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("first");  // records of the first zip's file (of the folder's classes file)
        QTest::addColumn<int>("second"); // new records of the second zip's file
        QTest::addColumn<bool>("refused");
        const int classesAtTheLimit = int((jsonValueLimit() - 1) / 3);
        const int linksAtTheLimit = int((jsonValueLimit() - 1) / 4);
        for (const bool download : { false, true }) {
            const char *road = download ? "download" : "import";
            QTest::addRow("%s: classes one past the limit", road)
                << download << "questions/classes_6.json" << 100000 << classesAtTheLimit - 100000 + 1 << true;
            QTest::addRow("%s: links one past the limit", road)
                << download << "questions/topic_classes_6.json" << 100000 << linksAtTheLimit - 100000 + 1 << true;
        }
        QTest::newRow("import: classes of the unnamed file far past the limit")
            << false << "questions/classes.json" << 150000 << 100000 << true;
        QTest::newRow("import: classes up to the limit")
            << false << "questions/classes_6.json" << 100000 << classesAtTheLimit - 100000 << false;
        QTest::newRow("download: links up to the limit")
            << true << "questions/topic_classes_6.json" << 100000 << linksAtTheLimit - 100000 << false;
    }

    void classesMergePastTheReadLimitIsRefused()
    {
        QFETCH(bool, download);
        QFETCH(QString, file);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(bool, refused);
        const bool links = file.contains("topic_classes");
        // The links file of the classes file.
        const QString linksFile = links ? file : QString(file).replace("classes", "topic_classes");
        // Records from..(to - 1) of the file: classes, or links to a topic of the subject (of class
        // 1 in the links file, of the class of their id beside the classes file).
        const auto records = [links](bool linksOf, int from, int to, qint64 courseId) {
            QByteArray text = "[";
            for (int id = from; id < to; ++id) {
                if (id > from)
                    text += ',';
                text += linksOf ? QStringLiteral(R"({"id":%1,"classification_id":%2,"topic_id":%3})")
                                      .arg(id)
                                      .arg(links ? 1 : id)
                                      .arg(courseId * 1000 + 1)
                                      .toUtf8()
                                : QStringLiteral(R"({"id":%1,"title":"c"})").arg(id).toUtf8();
            }
            return text + ']';
        };
        // A zip of the subject with its records from..(to - 1); a classes file comes with its links.
        const auto zipOf = [&](qint64 courseId, int from, int to) {
            QList<Entry> entries = subjectZipEntries(courseId, 4);
            entries << Entry::file(QStringLiteral("questions/course_%1_topics.json").arg(courseId),
                                   encipheredContent(QStringLiteral(R"([{"id":%1,"course_id":%2,"title":"T"}])")
                                                         .arg(courseId * 1000 + 1)
                                                         .arg(courseId)
                                                         .toUtf8()))
                    << Entry::file(file, records(links, from, to, courseId));
            if (!links)
                entries << Entry::file(linksFile, records(true, from, to, courseId));
            return entries;
        };
        const QString installed = contentDir() + file;
        auto package = queuedPackage({ 181, 182 }, 4);
        if (links) {
            bringIn(false, zipOf(181, 1, 1 + first), package, 181);
            QCOMPARE(_messages, QStringList { "Imported C181 (1 paper) into E6" });
        } else {
            put(installed, records(false, 1, 1 + first, 181));
        }
        const QByteArray before = fileContents(installed);
        QVERIFY(!before.isEmpty());
        _messages.clear();

        bringIn(download, zipOf(182, 1 + first, 1 + first + second), package, 182);
        QCOMPARE(queuedCourse(*package, 182).downloaded, !refused);
        if (refused) {
            QCOMPARE(_messages,
                     QStringList { (download ? "Error downloading C182: " : "Import failed: ")
                                   + QStringLiteral("The zip's %1 and the installed one together are more than the "
                                                    "program reads: JSON text holding more than %2 values")
                                         .arg(file)
                                         .arg(jsonValueLimit()) });
            QCOMPARE(fileContents(installed), before);
            return;
        }
        QCOMPARE(_messages, download ? QStringList() : QStringList { "Imported C182 (1 paper) into E6" });
        FileReaderArchive reader(queuedExamContent);
        const qsizetype read = links ? qsizetype(awaitTask(reader.listTopicClasses({})).size())
                                     : qsizetype(awaitTask(reader.listClasses()).size());
        QCOMPARE(read, qsizetype(first + second));
    }

    // The limits and the disk are the ones handed in: a download or an import without room on
    // the disk is refused before its bulk is written, and says why. A disk without room for the
    // subject's zip (its catalogue size) fetches nothing, however often the learner asks; one with
    // room for the zip but not for what it unpacks to fetches it once a time it is asked.
    void noRoomOnTheDisk_data()
    {
        QTest::addColumn<bool>("roomForTheZip");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no room for the zip")
            << false << "There is not enough free space on the disk: the download takes ";
        QTest::newRow("room for the zip only")
            << true << "There is not enough free space on the disk: the zip unpacks to ";
    }

    void noRoomOnTheDisk()
    {
        QFETCH(bool, roomForTheZip);
        QFETCH(QString, reason);
        ExtractZipFile::Options full;
        full.freeSpace = [](const QString &) { return ExtractZipFile::Limits().keepFree; };
        ExtractZipFile::Options roomInZips;
        roomInZips.freeSpace = [](const QString &folder) {
            return folder.startsWith(FileHandler::zipDir) ? qint64(1) << 40 : ExtractZipFile::Limits().keepFree;
        };
        serveSubject(171, 9, 0);
        CoursesDownloadController::Sources downloads = messagesOnly();
        downloads.extraction = roomForTheZip ? roomInZips : full;
        auto package = queuedPackage({ 171 });
        CoursesDownloadController controller(package, downloads);
        awaitTask(controller.init());
        for (int asked = 1; asked <= 2; ++asked) {
            _messages.clear();
            controller.downloadAll(queuedExamContent);
            QTRY_VERIFY_WITH_TIMEOUT(!_messages.isEmpty() && !controller.isDownloading() && !controller.isUnzipping(),
                                     20000);
            QCOMPARE(_messages.size(), 1);
            QVERIFY2(_messages.front().startsWith("Error downloading C171: " + reason), qPrintable(_messages.front()));
            QCOMPARE(downloadRequests().count(downloadPath(171)), roomForTheZip ? asked : 0);
            const CourseStatus &course = queuedCourse(*package, 171);
            QVERIFY(!course.downloaded);
            QVERIFY(!controller.getDownloadItem(course));
            QVERIFY(!QFileInfo::exists(FileHandler::getCourseZipFile(queuedExamContent, 171)));
        }
        QVERIFY(!QFileInfo::exists(contentDir()));

        _messages.clear();
        const QString picked = _dir->filePath("picked.zip");
        QVERIFY(zipfixture::write(picked, subjectZipEntries(171, 9)));
        ContentLoaderController::Sources imports;
        imports.showMessage = [this](const QString &text) { _messages << text; };
        imports.extraction = full;
        ContentLoaderController loader(imports);
        awaitTask(loader.importFile(package, queuedExamContent, picked));
        QCOMPARE(_messages.size(), 1);
        QVERIFY2(_messages.front().startsWith("Import failed: There is not enough free space on the disk"),
                 qPrintable(_messages.front()));
        QVERIFY(!QFileInfo::exists(contentDir()));
    }
};

BP_TEST_GUILESS_MAIN(TestSubjectDownloads)
#include "test_subject_downloads.moc"
