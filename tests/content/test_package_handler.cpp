// Package state recomputed from the disk, and the catalogue refresh against a stand-in server.
#include "asset_folder_fixture.h"
#include "await_task.h"
#include "http_encoding.h"
#include "log_capture.h"
#include "pool_hold.h"
#include "stand_in_server.h"
#include "content/cipher/m_crypt.h"
#include "content/files/file_handler.h"
#include "content/packages/package_handler.h"
#include "content/packages/retrieve_packages.h"
#include "content/readers/content_files.h"
#include "core/partners/partner_params.h"
#include "model/json/json_fields.h"
#include "model/packages/course_status.h"
#include "model/packages/exam_content.h"
#include "model/packages/package.h"
#include "storage/boxes/box_store.h"
#include "storage/packages/package_service.h"
#include "support/asset_folder.h"
#include "test_registry.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray status(qint64 id, qint64 examContentId, bool downloaded = false, bool archived = false)
{
    return QStringLiteral(
               R"({"id":%1,"exam_content_id":%2,"course_code":"C%1","downloaded":%3,"topics_count":1,"sessions_count":1,"version":9,"installed_version":0,"isArchived":%4})")
        .arg(id)
        .arg(examContentId)
        .arg(downloaded ? "true" : "false", archived ? "true" : "false")
        .toUtf8();
}

QByteArray examContent(qint64 id, const QByteArrayList &courses, const char *downloadStatus = "none")
{
    return QStringLiteral(R"({"id":%1,"exam_name":"E%1","courses":[%2],"downloadStatus":"%3"})")
        .arg(id)
        .arg(QString::fromUtf8(courses.join(',')), QLatin1String(downloadStatus))
        .toUtf8();
}

QByteArray packageJson(qint64 id, const QByteArrayList &examContents)
{
    return QStringLiteral(
               R"({"id":%1,"name":"p%1","identifier":"W","has_theory":false,"display_name":"P%1","year_version":"2024","exam_contents":[%2]})")
        .arg(id)
        .arg(QString::fromUtf8(examContents.join(',')))
        .toUtf8();
}

std::shared_ptr<Package> makePackage(const QByteArray &json)
{
    return std::make_shared<Package>(Package::fromJson(parseJson(json)));
}

const CourseStatus &handledCourse(const Package &package, qint64 examContentId, qint64 courseId)
{
    for (const ExamContent &examContent : package.exam_contents) {
        for (const CourseStatus &course : examContent.courses) {
            if (examContent.id == examContentId && course.id == courseId)
                return course;
        }
    }
    throw std::runtime_error("no such course");
}

} // namespace

class TestPackageHandler : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;
    std::unique_ptr<BoxStore> _store;
    std::unique_ptr<PackageService> _service;
    StandInServer _server;

    void put(const QString &path, const QByteArray &plain, bool encipher = true)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(encipher ? MCrypt::instance().encryptData(plain) : plain);
    }

    std::vector<std::shared_ptr<Package>> stored() { return awaitTask(PackageService::instance().all()); }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void recomputesSubjects_data();
    void recomputesSubjects();
    void downloadStatus_data();
    void downloadStatus();
    void deleteCourseFileClearsFlags();
    void recomputationWorksOnItsOwnCopy_data();
    void recomputationWorksOnItsOwnCopy();
    void recomputationOverlappingAnExtractionReadsAgain();
    void emptyAnswerKeepsTheStoredList();
    void unreachableWithEmptyBoxSeedsTheDefaultCatalogue();
    void badElementRefusesTheCatalogue();
    void badElementsLogOneLine();
    void compressedCatalogueBombIsRefused_data();
    void compressedCatalogueBombIsRefused();
    void refreshKeepsTheInstalledState();
};

void TestPackageHandler::initTestCase()
{
    QVERIFY(_dir.isValid());
    useAssetFolder(_dir.filePath("data"));
    FileHandler::extractDir = _dir.filePath("extract");
    FileHandler::zipDir = _dir.filePath("zips");
    const QString assets = _dir.filePath("data/assets/content/main/questions/");
    const QString folder3 = FileHandler::getCourseContentDir(3) + "questions/";

    put(folder3 + "course_31_sessions.json", R"([{"id":1,"course_id":31,"session":"2019"}])");
    put(folder3 + "course_31.json", R"({"id":31,"course_code":"C31","version":4})");
    put(folder3 + "course_32_sessions.json", "[]");                                         // installed, no course file
    put(assets + "course_2_sessions.json", R"([{"id":2,"course_id":2,"session":"2019"}])"); // built-in only
    put(FileHandler::getCourseZipFile(3, 33), "zip", false); // not installed, zip present
    put(FileHandler::getCourseZipFile(3, 31), "zip", false);
    // The real default catalogue.
    QFile::copy(qEnvironmentVariable("BP_SOURCE_DIR") + "/assets/json/all_packages.json",
                _dir.filePath("data/assets/json/all_packages.json"))
        || (QDir().mkpath(_dir.filePath("data/assets/json"))
            && QFile::copy(qEnvironmentVariable("BP_SOURCE_DIR") + "/assets/json/all_packages.json",
                           _dir.filePath("data/assets/json/all_packages.json")));
    QVERIFY(QFile::exists(_dir.filePath("data/assets/json/all_packages.json")));

    QVERIFY(_server.start());
    qputenv("BP_CONTENT_SERVER", _server.url("/").toString().toUtf8());
    PackageService::registerTypes();
}

void TestPackageHandler::init()
{
    static int run = 0;
    _store = std::make_unique<BoxStore>();
    _store->init(_dir.filePath(QStringLiteral("boxes%1").arg(++run)));
    BoxStore::setInstance(_store.get());
    _service = std::make_unique<PackageService>();
    _service->setDefaultCatalogue(&PackageHandler::getDefaultPackages);
    PackageService::setInstance(_service.get());
}

void TestPackageHandler::cleanup()
{
    PackageService::setInstance(nullptr);
    _service.reset();
    BoxStore::setInstance(nullptr);
    _store.reset();
}

void TestPackageHandler::recomputesSubjects_data()
{
    QTest::addColumn<qint64>("courseId");
    QTest::addColumn<bool>("archivedBefore");
    QTest::addColumn<bool>("downloaded");
    QTest::addColumn<qint64>("installedVersion");
    QTest::addColumn<bool>("archived");
    QTest::newRow("papers and course file on disk; installed keeps its archived flag")
        << qint64(31) << false << true << qint64(4) << false;
    QTest::newRow("installed keeps a set archived flag") << qint64(31) << true << true << qint64(4) << true;
    QTest::newRow("papers on disk without a course file: version 0")
        << qint64(32) << false << true << qint64(0) << false;
    QTest::newRow("papers among the built-in assets only") << qint64(2) << false << true << qint64(0) << false;
    QTest::newRow("absent with its zip present: archived") << qint64(33) << false << false << qint64(0) << true;
    QTest::newRow("absent without a zip: archived cleared") << qint64(34) << true << false << qint64(0) << false;
}

void TestPackageHandler::recomputesSubjects()
{
    QFETCH(qint64, courseId);
    QFETCH(bool, archivedBefore);
    QFETCH(bool, downloaded);
    QFETCH(qint64, installedVersion);
    QFETCH(bool, archived);
    auto package =
        makePackage(packageJson(1, { examContent(3, { status(courseId, 3, !downloaded, archivedBefore) }) }));
    *package = awaitTask(PackageHandler::recompute(*package));
    const CourseStatus &course = handledCourse(*package, 3, courseId);
    QCOMPARE(course.downloaded, downloaded);
    QCOMPARE(course.installed_version, installedVersion);
    QCOMPARE(course.isArchived, archived);
    QCOMPARE(course.version, 9); // the offered version is never changed
}

void TestPackageHandler::downloadStatus_data()
{
    QTest::addColumn<qint64>("examContentId");
    QTest::addColumn<QByteArrayList>("courses");
    QTest::addColumn<DownloadStatus>("expected");
    QTest::newRow("none installed") << qint64(3) << QByteArrayList { status(33, 3), status(34, 3) }
                                    << DownloadStatus::none;
    QTest::newRow("one of two") << qint64(3) << QByteArrayList { status(31, 3), status(34, 3) }
                                << DownloadStatus::partial;
    QTest::newRow("both") << qint64(3) << QByteArrayList { status(31, 3), status(32, 3) } << DownloadStatus::all;
    QTest::newRow("no subjects") << qint64(3) << QByteArrayList {} << DownloadStatus::none;
    QTest::newRow("exam content 5 untouched")
        << qint64(5) << QByteArrayList { status(2, 5, false, true) } << DownloadStatus::partial;
}

void TestPackageHandler::downloadStatus()
{
    QFETCH(qint64, examContentId);
    QFETCH(QByteArrayList, courses);
    QFETCH(DownloadStatus, expected);
    auto package = makePackage(packageJson(1, { examContent(examContentId, courses, "partial") }));
    *package = awaitTask(PackageHandler::recompute(*package));
    QCOMPARE(package->exam_contents.front().downloadStatus, expected);
    if (examContentId == 5) {
        QCOMPARE(package->exam_contents.front().courses.front().downloaded, false);
        QCOMPARE(package->exam_contents.front().courses.front().isArchived, true);
    }
}

void TestPackageHandler::deleteCourseFileClearsFlags()
{
    put(FileHandler::getCourseZipFile(4, 41), "zip", false);
    auto package =
        makePackage(packageJson(1, { examContent(4, { status(41, 4, true, true), status(42, 4, true, true) }) }));
    for (CourseStatus &course : package->exam_contents.front().courses) {
        awaitTask(PackageHandler::deleteCourseFile(course));
        QVERIFY(!course.downloaded);
        QVERIFY(!course.isArchived);
    }
    QVERIFY(!QFile::exists(FileHandler::getCourseZipFile(4, 41)));
}

// The recomputation reads files between its steps; what the caller does to its package meanwhile
// neither pulls the ground from under it nor half-applies: the object ends as the recomputation of
// the package handed over.
void TestPackageHandler::recomputationWorksOnItsOwnCopy_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("subject list replaced") << "courses";
    QTest::newRow("exam contents replaced") << "exam contents";
    QTest::newRow("exam contents emptied") << "emptied";
    QTest::newRow("nothing") << "nothing";
}

void TestPackageHandler::recomputationWorksOnItsOwnCopy()
{
    QFETCH(QString, meanwhile);
    auto package =
        makePackage(packageJson(1, { examContent(3, { status(31, 3), status(33, 3), status(34, 3, true, true) }) }));
    // The file reads wait until the caller's change is made: every thread of the pool is held
    // busy (and known to be) before the recomputation starts.
    PoolHold hold;
    QVERIFY(hold.isHolding());
    PackageHandler handler;
    QCoro::Task<std::shared_ptr<Package>> task = handler.processSinglePackage(package);
    const auto other = makePackage(packageJson(
        2, { examContent(4, { status(41, 4, true), status(42, 4, true) }), examContent(6, { status(61, 6, true) }) }));
    if (meanwhile == "courses")
        package->exam_contents.front().courses = other->exam_contents.front().courses;
    else if (meanwhile == "exam contents")
        package->exam_contents = other->exam_contents;
    else if (meanwhile == "emptied")
        package->exam_contents.clear();
    hold.release();
    const std::shared_ptr<Package> result = awaitTask(std::move(task));

    QCOMPARE(result.get(), package.get());
    QCOMPARE(package->exam_contents.size(), std::size_t(1));
    const ExamContent &content = package->exam_contents.front();
    QCOMPARE(content.id, 3);
    QCOMPARE(content.courses.size(), std::size_t(3));
    QCOMPARE(handledCourse(*package, 3, 31).downloaded, true);
    QCOMPARE(handledCourse(*package, 3, 31).installed_version, 4);
    QCOMPARE(handledCourse(*package, 3, 33).downloaded, false);
    QCOMPARE(handledCourse(*package, 3, 33).isArchived, true);
    QCOMPARE(handledCourse(*package, 3, 34).downloaded, false);
    QCOMPARE(handledCourse(*package, 3, 34).isArchived, false);
    QCOMPARE(content.downloadStatus, DownloadStatus::partial);
    // The package went into the box (started without waiting): let that end before the service goes.
    QTRY_VERIFY(awaitTask(PackageService::instance().getPackageById(1)) != nullptr);
}

// A subject moved in by an extraction that ends while the recomputation reads (read as absent
// before, and marked installed by the extraction) is not put back to absent: the reads are made
// again.
void TestPackageHandler::recomputationOverlappingAnExtractionReadsAgain()
{
    const QString folder3 = FileHandler::getCourseContentDir(3) + "questions/";
    auto package = makePackage(packageJson(1, { examContent(3, { status(35, 3) }) }));
    PoolHold hold;
    QVERIFY(hold.isHolding());
    PackageHandler handler;
    QCoro::Task<std::shared_ptr<Package>> task = handler.processSinglePackage(package);
    // What an extraction does at its end: the files move in, the content cache is dropped, and
    // its success sets the subject's flags.
    put(folder3 + "course_35_sessions.json", "[]");
    put(folder3 + "course_35.json", R"({"id":35,"course_code":"C35","version":6})");
    ContentFiles::contentChanged();
    package->exam_contents.front().courses.front().downloaded = true;
    package->exam_contents.front().courses.front().installed_version = 6;
    hold.release();
    awaitTask(std::move(task));
    QFile::remove(folder3 + "course_35_sessions.json");
    QFile::remove(folder3 + "course_35.json");

    QVERIFY(handledCourse(*package, 3, 35).downloaded);
    QCOMPARE(handledCourse(*package, 3, 35).installed_version, 6);
    QCOMPARE(package->exam_contents.front().downloadStatus, DownloadStatus::all);
    QTRY_VERIFY(awaitTask(PackageService::instance().getPackageById(1)) != nullptr);
}

void TestPackageHandler::emptyAnswerKeepsTheStoredList()
{
    awaitTask(
        PackageService::instance().saveAll({ makePackage(packageJson(7, { examContent(3, { status(31, 3) }) })) }));
    _server.on("/api/contents/packages", StandInServer::Reply::json("[]"));
    const auto packages = awaitTask(RetrievePackages().run());
    QCOMPARE(packages.size(), std::size_t(1));
    QCOMPARE(packages.front()->id, 7);
    QCOMPARE(_server.requests().last().query.queryItemValue("partner"), PartnerParams::instance().partnerCode());
}

void TestPackageHandler::unreachableWithEmptyBoxSeedsTheDefaultCatalogue()
{
    _server.on("/api/contents/packages", StandInServer::Reply { 500, {}, "down" });
    const auto packages = awaitTask(RetrievePackages().run());
    const auto defaults = awaitTask(PackageHandler::getDefaultPackages());
    QCOMPARE(packages.size(), defaults.size());
    QCOMPARE(stored().size(), defaults.size());
}

// One element that does not decode refuses the whole answer: an empty list, and the stored
// catalogue stays as it was.
void TestPackageHandler::badElementRefusesTheCatalogue()
{
    awaitTask(
        PackageService::instance().saveAll({ makePackage(packageJson(7, { examContent(3, { status(31, 3) }) })) }));
    const QByteArray answer = "[" + packageJson(11, { examContent(3, { status(31, 3) }) }) + R"(,{"id":"twelve"},)"
        + packageJson(13, {}) + "]";
    _server.on("/api/contents/packages", StandInServer::Reply::json(answer));
    const RetrievePackages::Catalogue catalogue = awaitTask(RetrievePackages().fetch());
    QVERIFY(catalogue.packages.empty());
    QVERIFY(!catalogue.reachedServer);
    QVERIFY(awaitTask(RetrievePackages().run()).empty());
    // Nothing was stored: a write would have been started before the call returned.
    const auto kept = stored();
    QCOMPARE(kept.size(), std::size_t(1));
    QCOMPARE(kept.front()->id, 7);
    QVERIFY(!handledCourse(*kept.front(), 3, 31).downloaded);
}

// However many elements of the catalogue do not decode, the log gets one line, naming the first.
void TestPackageHandler::badElementsLogOneLine()
{
    QByteArray answer = "[";
    for (int i = 0; i < 1000; ++i)
        answer += i == 0 ? R"({"id":"twelve"})" : R"(,{"id":"twelve"})";
    answer += "]";
    _server.on("/api/contents/packages", StandInServer::Reply::json(answer));
    LogCapture log;
    awaitTask(RetrievePackages().run());
    const QStringList lines = log.messages().filter(QStringLiteral("catalogue"), Qt::CaseInsensitive);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(QStringLiteral("refused: element 0")), qPrintable(lines.first()));
}

// A catalogue compressed for the transfer at a ratio no honest answer has (1 GiB of zeros sent as
// about 1 MB, trickled) is refused at once as too large and logged, its connection closed before
// the server has sent it; the stored packages are shown.
void TestPackageHandler::compressedCatalogueBombIsRefused_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::newRow("gzip") << QByteArray("gzip");
    QTest::newRow("deflate") << QByteArray("deflate");
}

void TestPackageHandler::compressedCatalogueBombIsRefused()
{
    QFETCH(QByteArray, encoding);
    awaitTask(
        PackageService::instance().saveAll({ makePackage(packageJson(7, { examContent(3, { status(31, 3) }) })) }));
    const QByteArray body = httpEncodedZeros(1024, encoding);
    const StandInServer::Reply bomb = trickledEncodedAnswer(body, encoding);
    // A server of its own, so that its connections and what it sends belong to this request.
    StandInServer server;
    QVERIFY(server.start());
    server.on("/api/contents/packages", bomb);
    qputenv("BP_CONTENT_SERVER", server.url("/").toString().toUtf8());
    const auto restore = qScopeGuard([this] { qputenv("BP_CONTENT_SERVER", _server.url("/").toString().toUtf8()); });

    LogCapture log;
    const RetrievePackages::Catalogue catalogue = awaitTask(RetrievePackages().fetch());
    QVERIFY(!catalogue.reachedServer);
    QCOMPARE(catalogue.packages.size(), std::size_t(1));
    QCOMPARE(catalogue.packages.front()->id, 7);
    const QString logged = log.messages().join(QLatin1Char('\n'));
    QVERIFY2(
        logged.contains(
            QStringLiteral("/api/contents/packages answered %1 that decodes past").arg(QString::fromLatin1(encoding))),
        qPrintable(logged));
    QTRY_COMPARE(server.openConnections(), 0);
    QVERIFY2(server.bytesSent() < body.size() / 4,
             qPrintable(QStringLiteral("%1 of %2 bytes sent").arg(server.bytesSent()).arg(body.size())));
}

void TestPackageHandler::refreshKeepsTheInstalledState()
{
    // Stored: subject 31 installed and its zip kept; the server knows nothing of this device.
    awaitTask(PackageService::instance().saveAll(
        { makePackage(packageJson(21, { examContent(3, { status(31, 3, true, true), status(34, 3) }) })) }));
    _server.on(
        "/api/contents/packages",
        StandInServer::Reply::json("[" + packageJson(21, { examContent(3, { status(31, 3), status(34, 3) }) }) + "]"));
    const auto packages = awaitTask(RetrievePackages().run());
    QCOMPARE(packages.size(), std::size_t(1));
    const CourseStatus &course = handledCourse(*packages.front(), 3, 31);
    QVERIFY(course.downloaded);
    QVERIFY(course.isArchived);
    QCOMPARE(course.installed_version, 4);
    QCOMPARE(packages.front()->exam_contents.front().downloadStatus, DownloadStatus::partial);
    QTRY_VERIFY(handledCourse(*awaitTask(PackageService::instance().getPackageById(21)), 3, 31).isArchived);
}

BP_TEST_GUILESS_MAIN(TestPackageHandler)
#include "test_package_handler.moc"
