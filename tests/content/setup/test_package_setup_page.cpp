// The package set-up page loaded from its QML against the stand-in content server: the tiles in
// their states (one transfer held mid-way with its bar), the header figures, "Continue" with and
// without an installed subject, the import overlay and the help dialog. With BP_SCREENSHOT_DIR set
// (under Xvfb) the page is saved as pictures, light and dark.
#include "asset_folder_fixture.h"
#include "screenshots.h"
#include "await_task.h"
#include "content_fixtures.h"
#include "fake_time.h"
#include "key_walk.h"
#include "qml_items.h"
#include "qml_view.h"
#include "stand_in_server.h"
#include "test_registry.h"
#include "test_wait.h"
#include "zip_fixture.h"
#include "content/download/content_loader_controller.h"
#include "content/download/courses_download_controller.h"
#include "content/download/download_file.h"
#include "content/files/file_handler.h"
#include "content/setup/package_setup_controller.h"
#include "core/dialogs/dialog_service.h"
#include "core/dialogs/file_dialog_check.h"
#include "core/theme/app_theme.h"
#include "core/util/message_service.h"
#include "model/json/json_fields.h"
#include "model/packages/course_status.h"
#include "model/packages/exam_content.h"
#include "model/packages/package.h"
#include "model/packages/package_setting.h"
#include "storage/boxes/box_store.h"
#include "storage/packages/package_service.h"
#include "support/asset_folder.h"

#include "contrast_ratio.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

// The page does not stand alone in its tests: the scene sets a dialog host and a snack bar host
// beside it, so that questions and messages have a place to appear. The scene also sets the theme
// from its own dark property once it is complete, and its topDialog() function is how the C++ side
// reaches the open dialog.
const char *const setupPageScene = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import BrightPath.Core
import BrightPath.Content

Item {
    id: scene
    property var setupArgs
    property bool dark: false
    readonly property Item page: page
    Material.theme: scene.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Component.onCompleted: Theme.setModeName(scene.dark ? "dark" : "light")

    ShowPackageContentPage {
        id: page
        anchors.fill: parent
        setupArgs: scene.setupArgs
    }
    DialogHost {
        id: host
    }
    SnackBarHost {
    }
    // Return and Enter press the focused button, as under the program's root.
    ReturnPress {
        window: scene.Window.window
    }
    function topDialog() { return host.topDialog() }
}
)";

// The exam content of the subjects set up.
constexpr qint64 setupExamContent = 6;

// The id carries its exam content in its tens: 64 / 10 gives 6 and 51 / 10 gives 5. A subject
// added with an id outside 60 to 69 would therefore name another exam content than
// setupExamContent. The subject is given as not downloaded with installed version 0, so a "ready"
// tile has to come from the files a test puts on disk.
QByteArray courseJson(qint64 id, const QString &code, qint64 version)
{
    // Each arg() call fills the lowest marker still left, so the order of the calls follows the
    // numbers, not the places in the text: the exam content is %4 although it stands second in the
    // JSON. For id 64 the size becomes 64 * 41357 = 2646848 bytes.
    return QStringLiteral(
               R"({"id":%1,"exam_content_id":%4,"course_code":"%2","downloaded":false,"topics_count":1,"sessions_count":1,"version":%3,"installed_version":0,"isArchived":false,"file_size":%5})")
        .arg(id)
        .arg(code)
        .arg(version)
        .arg(id / 10)
        .arg(id * 41357)
        .toUtf8();
}

// Exam content 6 with the subjects given, and exam content 5 with subject 51.
std::shared_ptr<Package> setupPackage(const QList<QPair<qint64, QString>> &courses, bool fiveDownloaded = false)
{
    QByteArrayList list;
    // The catalogue offers version 4 of each subject given. A test chooses a tile's state by the
    // version it installs: 4 on disk is up to date, 3 leaves an update to fetch.
    for (const auto &course : courses)
        list << courseJson(course.first, course.second, 4);
    // Both values go in with one arg() call, which replaces the markers in a single pass, so text
    // inside the courses' JSON is not searched for markers again.
    const QByteArray json =
        QStringLiteral(
            R"({"id":40,"name":"waec","identifier":"W","has_theory":false,"display_name":"WAEC Practice","year_version":"2024","exam_contents":[{"id":6,"exam_name":"SSCE","courses":[%1],"downloadStatus":"none"},{"id":5,"exam_name":"Extra","courses":[{"id":51,"exam_content_id":5,"course_code":"Extra","downloaded":%2,"topics_count":1,"sessions_count":1,"version":1,"installed_version":1,"isArchived":false}],"downloadStatus":"none"}]})")
            .arg(QString::fromUtf8(list.join(',')), fiveDownloaded ? "true" : "false")
            .toUtf8();
    // The package is read by Package::fromJson instead of being filled field by field, so the page
    // gets what the parser makes of catalogue JSON.
    return std::make_shared<Package>(Package::fromJson(parseJson(json)));
}

// A missing item gives a text that names it instead of a crash, so a failed comparison in the log
// tells which item was not found.
QString textOf(QQuickItem *root, const QString &name)
{
    QQuickItem *item = itemNamed(root, name);
    return item ? item->property("text").toString() : QStringLiteral("<none: %1>").arg(name);
}

} // namespace

class TestPackageSetupPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _dir;
    // Lives as long as the class, unlike _dir, because the store is opened on it once. Members are
    // destroyed in reverse order, so the service goes first, then the store, then this folder.
    QTemporaryDir _boxes;
    // Holds the QML files written by the tests. It is kept apart from _dir so that the scene
    // written by the first test can be used again by the later ones.
    QTemporaryDir _scenes;
    std::unique_ptr<BoxStore> _store;
    std::unique_ptr<PackageService> _service;
    StandInServer _server;
    // What the replaced sources were asked to do, in order. init() empties it, so a test compares
    // the whole list with what it expects.
    QStringList _calls;

    // The result is expected to end in a slash: installOnDisk() appends "questions/..." straight
    // to it.
    QString contentDir() const { return FileHandler::getCourseContentDir(setupExamContent); }

    // Makes the parent folders first, since the folders of a new test are empty. A failed QVERIFY
    // in here marks the test as failed but returns from this helper alone, so the caller runs on.
    // The bytes are on disk when the helper returns, as the QFile closes on leaving it.
    void put(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // An installed subject is two files, the questions and the sessions. It must be laid out
    // before loadPage(), because the page looks at the disk while it prepares.
    void installOnDisk(qint64 id, qint64 version)
    {
        put(contentDir() + QStringLiteral("questions/course_%1.json").arg(id), subjectCourseFile(id, version));
        // The subject has no sessions: an empty list, put through encipheredContent() before it is
        // written.
        put(contentDir() + QStringLiteral("questions/course_%1_sessions.json").arg(id), encipheredContent("[]"));
    }

    // The scene is written at its first use and found again by later tests. The QFile closes as
    // the function returns, so the whole text is on disk before the view loads it. If the file
    // cannot be made, the address is returned all the same and the failure shows up when
    // loadPage() loads it.
    QString sceneUrl()
    {
        const QString path = _scenes.filePath("SetupScene.qml");
        QFile file(path);
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write(setupPageScene);
        return QUrl::fromLocalFile(path).toString();
    }

    void shoot(QmlView &view, const QString &name) { QVERIFY(screenshots::save(view, name)); }

    // Gives null, with the QML errors in the log, when the scene does not load. QVERIFY cannot be
    // used here, since it returns without a value, so callers check the view themselves before
    // they use it.
    std::unique_ptr<QmlView> loadPage(std::shared_ptr<Package> package, bool dark = false)
    {
        auto view = std::make_unique<QmlView>();
        // The size matters to the layout checks: at 1280 wide the tiles stand in four columns,
        // which tilesFollowTheQueue() counts on.
        view->window().resize(1280, 720);
        // The setting bears the id of the package that setupPackage() builds, 40. The calls
        // expected from "Continue" name both numbers.
        PackageSetupArgs args { std::move(package), std::make_shared<PackageSetting>(40) };
        // The values are handed over with the load, so the page has its arguments from the start
        // and the scene's dark property is set when onCompleted reads it.
        if (!view->load(sceneUrl(), { { "setupArgs", QVariant::fromValue(args) }, { "dark", dark } })) {
            qWarning() << view->errors();
            return nullptr;
        }
        return view;
    }

    PackageSetupController *setupOf(QmlView &view)
    {
        return view.find<PackageSetupController>("packageSetupController");
    }

    // Has to be a void function for QVERIFY to compile in it. A click that misses marks the test
    // as failed, yet the test goes on to its next line.
    void click(QQuickItem *item) { QVERIFY(clickItem(item)); }

    // A QML function without declared types returns its result as a QVariant, so the call must ask
    // for one. The conversion gives null when no dialog came back.
    QObject *topDialog(QmlView &view)
    {
        QVariant made;
        QMetaObject::invokeMethod(view.root(), "topDialog", Q_RETURN_ARG(QVariant, made));
        return made.value<QObject *>();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(_server.start());
        // Set after start(), because the address is known only once the server listens. The
        // downloads of the whole class go there unless a test swaps it for a while.
        qputenv("BP_CONTENT_SERVER", _server.url("/").toString().toUtf8());
        PackageService::registerTypes();
        _store = std::make_unique<BoxStore>();
        _store->init(_boxes.path());
        // The instances are handed over as plain pointers and the class keeps the ownership, so
        // both objects have to live until the last test has ended. The service is made after the
        // store it follows has been set as the instance.
        BoxStore::setInstance(_store.get());
        _service = std::make_unique<PackageService>();
        PackageService::setInstance(_service.get());
        PackageSetupController::Sources sources;
        sources.setPackage = [this](std::shared_ptr<Package> package,
                                    std::shared_ptr<PackageSetting> setting) -> QCoro::Task<void> {
            _calls << QStringLiteral("activate %1 with setting %2").arg(package->id).arg(setting->package_id);
            // The outer lambda is not a coroutine: it records the call at once and returns the
            // task of an inner lambda that captures nothing. Captures live in the lambda object
            // and not in the coroutine's frame, so a coroutine that used them could outlive them.
            return []() -> QCoro::Task<void> { co_return; }();
        };
        sources.storePackage = [this](std::shared_ptr<Package> package) {
            _calls << QStringLiteral("store %1").arg(package->id);
        };
        sources.deleteCourseList = [this](qint64 id) -> QCoro::Task<void> {
            _calls << QStringLiteral("drop course list %1").arg(id);
            return []() -> QCoro::Task<void> { co_return; }();
        };
        // Home is not opened; the entry in _calls stands for it and is expected last, after the
        // package has been activated and stored and its course list dropped.
        sources.goToHomePage = [this] { _calls << QStringLiteral("home"); };
        PackageSetupController::setDefaultSources(std::move(sources));
    }

    void init()
    {
        // A new folder for each test, and for each data row, keeps a subject installed by one from
        // showing as ready in the next. Assigning it removes the folder of the test before. The
        // asset, extract and zip folders are held outside this class, so they have to be pointed
        // at the new place each time.
        _dir = std::make_unique<QTemporaryDir>();
        useAssetFolder(_dir->filePath("data"));
        FileHandler::extractDir = _dir->filePath("extract");
        FileHandler::zipDir = _dir->filePath("zips");
        // Request counts start from nothing for each data row; subjectTileByTheKeys() expects
        // exactly one request and then two.
        _server.clearRequests();
        _calls.clear();
    }

    // Qt Test runs this after a failed test too, so the settings shared by the process are put
    // back here and not at the end of the tests that change them.
    void cleanup()
    {
        // Dialogs may stand on one another, and a test that failed may have left several, so they
        // are closed from the top until none is open.
        while (DialogService::instance().isDialogOpen())
            DialogService::instance().closeTop();
        ContentLoaderController::setDefaultSources({});
        // A test may have set a check that lives on its own stack; the pointer to it must not be
        // used by the next test.
        FileDialogCheck::setInstance(nullptr);
        Theme::instance().setModeName("light");
        // tilesFollowTheQueue() shortens this limit to 3 seconds, which would cut off slow
        // transfers in later tests.
        DownloadFile::instance().setInactivityLimit(DownloadFile::defaultInactivityLimit);
    }

    // Tiles in their states, one transfer held mid-way, the header's figures and the card's line.
    void tilesFollowTheQueue_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void tilesFollowTheQueue()
    {
        QFETCH(bool, dark);
        // The held transfer fails soon after the test instead of holding on for a minute.
        DownloadFile::instance().setInactivityLimit(std::chrono::milliseconds(3000));
        installOnDisk(61, 4); // ready offline
        installOnDisk(62, 3); // update available
        // The zip lies where a finished download would have left it, but nothing has been
        // extracted from it.
        put(FileHandler::getCourseZipFile(setupExamContent, 63),
            zipArchiveBytes(subjectZipEntries(63, 4))); // ready to extract
        StandInServer::Reply held;
        // Qt reports a transfer's progress at most every 100 ms from its start: the bytes before the
        // stall come late and in one read (well under a loopback segment), so they are reported at
        // once; a second read right after a first one would never be.
        held.body = zipArchiveBytes(subjectZipEntries(64, 4, 8));
        // The whole-number division rounds down, so the bytes sent are as a rule a little under 46
        // percent. Of 1234 bytes, 567 would go out, which is 45.9 percent, and so the tile is
        // expected to read 45.
        held.stallAfter = held.body.size() * 46 / 100;
        held.delayMs = 300;
        _server.on(QStringLiteral("/api/contents/courses/64/download"), held);
        auto package = setupPackage({ { 61, "Biology" },
                                      { 62, "Chemistry" },
                                      { 63, "Physics" },
                                      { 64, "Mathematics" },
                                      { 65, "English Language" },
                                      { 66, "Economics" },
                                      { 67, "Geography" } });
        auto view = loadPage(package, dark);
        QVERIFY(view);
        PackageSetupController *setup = setupOf(*view);
        QVERIFY(setup);
        QQuickItem *root = view->root();
        // Looked for before the wait on the next line, while the page still prepares.
        QVERIFY(itemNamed(root, "preparingContentState"));
        QTRY_VERIFY(!setup->downloadController()->isPreparing());
        QCOMPARE(textOf(root, "setupHeaderTitle"), QStringLiteral("Set up waec"));
        // The subjects on disk are 61 and 62; an older version counts as ready as well, while the
        // zip of 63 does not. 2 of 7 is 28.57 percent, shown as 29.
        QCOMPARE(textOf(root, "setupReadyText"), QStringLiteral("2 of 7 subjects ready"));
        QCOMPARE(textOf(root, "setupPercentText"), QStringLiteral("29%"));
        QVERIFY(!itemNamed(root, "setupWaitingText")->isVisible());
        // Four columns at this width; the tiles of the last, shorter row are as wide as the others.
        QQuickItem *first = itemNamed(root, "courseTile_61");
        QQuickItem *last = itemNamed(root, "courseTile_67");
        QVERIFY(first && last);
        // The tiles get their size when the layout has run, so the width is waited for before
        // positions are compared.
        QTRY_VERIFY(first->width() > 200);
        QCOMPARE(last->width(), first->width());
        // With four columns, tiles 61 to 64 fill the first row and 65, the fifth, starts the
        // second one at the left edge.
        QTRY_COMPARE(itemNamed(root, "courseTile_65")->x(), first->x());
        QVERIFY(itemNamed(root, "courseTile_64")->x() > itemNamed(root, "courseTile_63")->x());
        QCOMPARE(itemNamed(root, "courseTile_64")->y(), first->y());
        QVERIFY(itemNamed(root, "courseTile_65")->y() > first->y());
        // Exam content 5 is not listed.
        QVERIFY(!itemNamed(root, "examContentCard_5"));

        CoursesDownloadController *downloads = setup->downloadController();
        // Three subjects are asked for but one transfer runs at a time: 64 stalls on the server
        // and thereby keeps 65 and 66 waiting for as long as the checks below take.
        downloads->download(*downloads->course(setupExamContent, 64));
        downloads->download(*downloads->course(setupExamContent, 65));
        downloads->download(*downloads->course(setupExamContent, 66));
        QTRY_COMPARE(textOf(itemNamed(root, "courseTile_64"), "tileLabel"), QStringLiteral("Downloading 45%"));
        QVERIFY(itemNamed(itemNamed(root, "courseTile_64"), "tileProgress")->isVisible());
        QVERIFY(itemNamed(itemNamed(root, "courseTile_64"), "tileSpinner")->isVisible());
        QCOMPARE(textOf(itemNamed(root, "courseTile_61"), "tileLabel"), QStringLiteral("Ready offline"));
        QCOMPARE(textOf(itemNamed(root, "courseTile_62"), "tileLabel"), QStringLiteral("Update available"));
        QCOMPARE(textOf(itemNamed(root, "courseTile_63"), "tileLabel"), QStringLiteral("Ready to extract"));
        QCOMPARE(textOf(itemNamed(root, "courseTile_65"), "tileLabel"), QStringLiteral("Waiting to download"));
        QCOMPARE(textOf(itemNamed(root, "courseTile_67"), "tileLabel"), QStringLiteral("Tap to download"));
        QVERIFY(!itemNamed(itemNamed(root, "courseTile_61"), "tileProgress")->isVisible());
        QCOMPARE(textOf(root, "setupWaitingText"), QStringLiteral("2 subjects waiting to download"));
        // The running transfer counts as in progress together with the waiting ones: 64, 65 and 66
        // make 3, while the header above counts just the 2 that wait.
        QCOMPARE(textOf(itemNamed(root, "examContentCard_6"), "examContentCountText"),
                 QString::fromUtf8("2 of 7 downloaded \u2022 3 in progress"));
        // The floating button waits for the transfer.
        QQuickItem *proceed = itemNamed(root, "setupContinueButton");
        QVERIFY(proceed);
        QCOMPARE(proceed->property("label").toString(), QStringLiteral("Preparing..."));
        QVERIFY(!proceed->isEnabled());
        shoot(*view, QStringLiteral("setup_page_%1.png").arg(dark ? "dark" : "light"));
    }

    // A server that sends the first subject a little above the rate floor (1 130 bytes a second,
    // no length; fake time kept in step with the bytes) holds the queue only until the time the
    // subject's catalogue size needs at the minimum rate, plus the base minute: then its tile says
    // that the download failed, the next subject (of another server: that server's subjects would
    // fail with it) downloads, and "Continue" is no longer held.
    void slowTransferGivesWayToTheNext_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void slowTransferGivesWayToTheNext()
    {
        QFETCH(bool, dark);
        // Stands before the page is loaded, so that the timers of the page and its transfer come
        // from it and move when the test advances them.
        FakeTimerFactory timers;
        constexpr qsizetype perSecond = 1130;
        StandInServer::Reply slow;
        // The body must not run out before the limit: 109 seconds at 1130 bytes bring 123170
        // bytes, and even the 200 rounds the loop allows would bring 226000, well under 400000.
        slow.body = QByteArray(400000, 'z');
        // Without a length no share can be worked out, so the tile stays at "Downloading 0%". The
        // loop below relies on that text to tell that the transfer still runs.
        slow.noLength = true;
        slow.paced = true;
        _server.on(QStringLiteral("/api/contents/courses/64/download"), slow);
        StandInServer other;
        QVERIFY(other.start());
        StandInServer::Reply whole;
        whole.body = zipArchiveBytes(subjectZipEntries(65, 4));
        other.on(QStringLiteral("/api/contents/courses/65/download"), whole);
        // The size that courseJson() gives subject 64, 2646848 bytes, would allow 60 + 646
        // seconds, far beyond the loop's 200 rounds, so a smaller one is set by hand.
        auto package = setupPackage({ { 64, "Mathematics" }, { 65, "English Language" } });
        // 60 s + 200 000 bytes at 4 096 bytes a second: 108.8 s.
        package->exam_contents.front().courses.front().file_size = 200000;
        auto view = loadPage(package, dark);
        QVERIFY(view);
        PackageSetupController *setup = setupOf(*view);
        QVERIFY(setup);
        QQuickItem *root = view->root();
        QTRY_VERIFY(!setup->downloadController()->isPreparing());
        CoursesDownloadController *downloads = setup->downloadController();
        downloads->download(*downloads->course(setupExamContent, 64));
        // The address is swapped just around the call for 65 and put back at once. This works
        // because download() takes up the address when it is called, not when the waiting transfer
        // starts.
        qputenv("BP_CONTENT_SERVER", other.url("/").toString().toUtf8());
        downloads->download(*downloads->course(setupExamContent, 65));
        qputenv("BP_CONTENT_SERVER", _server.url("/").toString().toUtf8());
        QTRY_COMPARE(textOf(itemNamed(root, "courseTile_64"), "tileLabel"), QStringLiteral("Downloading 0%"));
        QCOMPARE(textOf(itemNamed(root, "courseTile_65"), "tileLabel"), QStringLiteral("Waiting to download"));
        // The request must have reached the server before bytes are released to it and fake time
        // moves on.
        QTRY_VERIFY(std::any_of(_server.requests().begin(), _server.requests().end(),
                                [](const StandInServer::Request &request) {
                                    return request.path == QStringLiteral("/api/contents/courses/64/download");
                                }));

        // Each second of fake time brings a second's bytes, taken in (on disk) before it begins.
        const QString part = DownloadFile::partPath(FileHandler::getCourseZipFile(setupExamContent, 64));
        int seconds = 0;
        // The loop ends when the label changes; the cap of 200 rounds keeps a transfer that does
        // not give up from holding the test for good.
        while (textOf(itemNamed(root, "courseTile_64"), "tileLabel") == QStringLiteral("Downloading 0%")
               && seconds < 200) {
            // The order inside a round matters. The bytes are released, then seen in the part
            // file, and only then does the clock move; otherwise fake time would run ahead of the
            // real transfer and count seconds in which nothing seemed to arrive. In the first
            // round the file must hold 1130 bytes, in the second 2260.
            _server.release(perSecond);
            QTRY_COMPARE(QFileInfo(part).size(), qint64(seconds + 1) * perSecond);
            timers.advance(std::chrono::seconds(1));
            ++seconds;
            // The failure reaches the label through posted events, so these are handled before the
            // loop reads the label again.
            QVERIFY(waitPostedEvents());
        }
        // The limit is 60 + 200000 / 4096 = 108.8 seconds. After 108 rounds it has not been
        // reached, and the 109th passes it.
        QCOMPARE(seconds, 109);
        QCOMPARE(textOf(itemNamed(root, "courseTile_64"), "tileLabel"),
                 QStringLiteral("Download failed. Tap to try again"));
        // The second subject is downloaded and installed in real time, hence the long wait. The
        // label of 64 is checked again afterwards, since the next transfer must not wipe out the
        // failure.
        QTRY_COMPARE_WITH_TIMEOUT(textOf(itemNamed(root, "courseTile_65"), "tileLabel"),
                                  QStringLiteral("Ready offline"), 20000);
        QCOMPARE(textOf(itemNamed(root, "courseTile_64"), "tileLabel"),
                 QStringLiteral("Download failed. Tap to try again"));
        QQuickItem *proceed = itemNamed(root, "setupContinueButton");
        QVERIFY(proceed);
        QTRY_COMPARE(proceed->property("label").toString(), QStringLiteral("Continue"));
        QVERIFY(waitSettled(itemNamed(root, "courseTile_64")));
        shoot(*view, QStringLiteral("setup_page_failed_%1.png").arg(dark ? "dark" : "light"));
    }

    // "Continue" with no installed subject tells what to do; with one it activates the package
    // (exam content 5 counts) and opens home.
    void continueNeedsAnInstalledSubject_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("fiveDownloaded");
        // The expected calls also choose the branch of the test: an empty list means that a dialog
        // is expected and nothing may be set up.
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("nothing installed") << false << false << QStringList {};
        QTest::newRow("a subject installed")
            << true << false << QStringList { "activate 40 with setting 40", "store 40", "drop course list 6", "home" };
        // Nothing is on disk in this row; the subject is marked as downloaded in the package's
        // JSON. The dropped course list is still that of exam content 6, not of 5.
        QTest::newRow("only a subject of exam content 5")
            << false << true << QStringList { "activate 40 with setting 40", "store 40", "drop course list 6", "home" };
    }

    void continueNeedsAnInstalledSubject()
    {
        QFETCH(bool, installed);
        QFETCH(bool, fiveDownloaded);
        QFETCH(QStringList, calls);
        if (installed)
            installOnDisk(61, 4);
        auto view = loadPage(setupPackage({ { 61, "Biology" } }, fiveDownloaded));
        QVERIFY(view);
        PackageSetupController *setup = setupOf(*view);
        QTRY_VERIFY(!setup->downloadController()->isPreparing());
        QQuickItem *proceed = itemNamed(view->root(), "setupContinueButton");
        // The button reads "Continue" and can be pressed with nothing installed as well; whether
        // the page may be left is decided after the press.
        QCOMPARE(proceed->property("label").toString(), QStringLiteral("Continue"));
        click(proceed);
        if (calls.isEmpty()) {
            QTRY_COMPARE(DialogService::instance().openCount(), 1);
            QObject *dialog = topDialog(*view);
            QCOMPARE(dialog->property("title").toString(), QStringLiteral("Download Subjects"));
            QCOMPARE(dialog->property("message").toString(),
                     QStringLiteral("You need to download some subjects first"));
            QCOMPARE(dialog->property("hasCancel").toBool(), false);
            // The press has been handled to its end (its dialog stands open): it set nothing up.
            QTRY_VERIFY(dialog->property("opened").toBool());
            QVERIFY(_calls.isEmpty());
        } else {
            // The whole list is compared, so the order counts too: home comes after the package
            // has been activated and stored.
            QTRY_COMPARE(_calls, calls);
        }
    }

    // The import covers the body with its progress while it runs; the page shows the imported
    // subject at once.
    void importShowsTheOverlay_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void importShowsTheOverlay()
    {
        QFETCH(bool, dark);
        const QString zip = _dir->filePath("import.zip");
        put(zip, zipArchiveBytes(subjectZipEntries(61, 4, 600)));
        ContentLoaderController::Sources sources;
        // Answers in place of the file dialog. The path is passed to the inner lambda as a
        // parameter, because parameters are copied into the coroutine's frame while captures are
        // not.
        sources.pickFile = [zip]() -> QCoro::Task<QString> {
            return [](QString path) -> QCoro::Task<QString> { co_return path; }(zip);
        };
        ContentLoaderController::setDefaultSources(std::move(sources));
        auto view = loadPage(setupPackage({ { 61, "Biology" }, { 62, "Chemistry" } }), dark);
        QVERIFY(view);
        PackageSetupController *setup = setupOf(*view);
        QTRY_VERIFY(!setup->downloadController()->isPreparing());
        QQuickItem *overlay = itemNamed(view->root(), "contentProcessingOverlay");
        QVERIFY(overlay);
        QVERIFY(!overlay->isVisible());
        // The overlay shows while the import runs (watched at each change, as it may be quick).
        ContentLoaderController *loader = setup->contentLoaderController();
        // The two flags start from opposite values on purpose. The first stays false if the import
        // never reports that it is loading, and the second turns false for good at the first
        // change that leaves the overlay up after loading.
        bool shownWhileProcessing = false;
        bool hiddenOtherwise = true;
        bool grabbed = false;
        // The overlay is read inside the slot, at the moment of the change. A wait from outside
        // could miss a quick import altogether. The percentage must still be 0 when loading
        // begins.
        connect(loader, &ContentLoaderController::loadingChanged, this, [&] {
            if (loader->loading())
                shownWhileProcessing =
                    overlay->isVisible() && textOf(overlay, "importPercentText") == QStringLiteral("0% complete");
            else
                hiddenOtherwise = hiddenOtherwise && !overlay->isVisible();
        });
        connect(loader, &ContentLoaderController::progressChanged, this, [&] {
            if (grabbed || !screenshots::wanted() || loader->progress() < 30)
                return;
            // Set before the picture is taken, so that progress reported meanwhile does not take a
            // second one.
            grabbed = true;
            QVERIFY(
                view->grab(screenshots::path(QStringLiteral("import_overlay_%1.png").arg(dark ? "dark" : "light"))));
        });
        click(itemNamed(itemNamed(view->root(), "examContentCard_6"), "importFileButton"));
        QTRY_VERIFY_WITH_TIMEOUT(loader->status() == ContentLoaderController::Status::completed, 20000);
        QVERIFY(shownWhileProcessing);
        QVERIFY(hiddenOtherwise);
        QVERIFY(!overlay->isVisible());
        QCOMPARE(setup->contentLoaderController()->status(), ContentLoaderController::Status::completed);
        QTRY_COMPARE(textOf(itemNamed(view->root(), "courseTile_61"), "tileLabel"), QStringLiteral("Ready offline"));
        // Subject 61 went in and 62 did not: 1 of 2 makes 50 percent. The page shows this without
        // being loaded again.
        QCOMPARE(textOf(view->root(), "setupReadyText"), QStringLiteral("1 of 2 subjects ready"));
        QCOMPARE(textOf(view->root(), "setupPercentText"), QStringLiteral("50%"));
    }

    // "Import file" with the page's own file dialog (Qt's dialog, made from QML where the platform
    // offers none): it opens, the learner picks the zip in it and presses "Open"; a good zip is
    // installed and says what went in, a bad one is refused with the reason that names its entry.
    void importThroughTheRealFileDialog_data()
    {
        QTest::addColumn<bool>("good");
        QTest::addColumn<QString>("message");
        // The message is expected to name the subject C61 although the package calls it "Biology",
        // and to name exam content 6 by its exam name, SSCE.
        QTest::newRow("good zip") << true << QStringLiteral("Imported C61 (1 paper) into SSCE");
        QTest::newRow("zip with an entry that leaves its folder")
            << false
            << ContentLoaderController::failedText(QStringLiteral("The zip entry \"../escape.txt\" leaves its folder"));
    }

    void importThroughTheRealFileDialog()
    {
        QFETCH(bool, good);
        QFETCH(QString, message);
        const QString folder = _dir->filePath("picked");
        using zipfixture::Entry;
        // One zip per data row, alone in its folder, so the dialog's first row is known to be the
        // right one. The bad zip holds a single entry whose path climbs out of the folder it is
        // unpacked in.
        put(folder + (good ? QStringLiteral("/biology.zip") : QStringLiteral("/hostile.zip")),
            zipArchiveBytes(good ? subjectZipEntries(61, 4)
                                 : QList<Entry> { Entry::file(QStringLiteral("../escape.txt"), "x") }));
        QStringList messages;
        // Only the message source is replaced. With pickFile left unset, the page's own dialog
        // does the picking.
        ContentLoaderController::Sources sources;
        sources.showMessage = [&messages](const QString &text) {
            messages << text;
            MessageService::instance().showGlobal(text); // shown as the learner sees it (screenshots)
        };
        ContentLoaderController::setDefaultSources(std::move(sources));
        auto view = loadPage(setupPackage({ { 61, "Biology" } }));
        QVERIFY(view);
        PackageSetupController *setup = setupOf(*view);
        QTRY_VERIFY(!setup->downloadController()->isPreparing());
        ContentLoaderController *loader = setup->contentLoaderController();
        QObject *dialog = view->find("zipFileDialog");
        QVERIFY(dialog);

        click(itemNamed(itemNamed(view->root(), "examContentCard_6"), "importFileButton"));
        QTRY_VERIFY(dialog->property("visible").toBool());
        // The learner goes to the folder of the zip.
        QVERIFY(dialog->setProperty("currentFolder", QUrl::fromLocalFile(folder)));
        // The dialog is a popup inside the window and not a child of the page, so its items are
        // searched for from the window's content item and not from the view's root.
        QQuickItem *overlay = view->window().contentItem();
        // The folder's listing is made off the UI thread and its rows made again when it is done.
        const QString zipName = good ? QStringLiteral("biology.zip") : QStringLiteral("hostile.zip");
        // The list may not exist yet, so it is looked up anew at each try and tested before its
        // count is read.
        QTRY_VERIFY(itemNamed(overlay, "fileDialogListView")
                    && itemNamed(overlay, "fileDialogListView")->property("count").toInt() == 1);
        // A count of one could still belong to a former listing, so the row's file name has to
        // match as well before the row is clicked.
        QTRY_VERIFY(itemNamed(overlay, "fileDialogDelegate0", ItemVisibility::VisibleOnly)
                    && itemNamed(overlay, "fileDialogDelegate0")->property("fileName").toString() == zipName);
        QVERIFY(waitSettled(itemNamed(overlay, "fileDialogListView")));
        shoot(*view, QStringLiteral("file_dialog_%1.png").arg(good ? "good" : "bad"));
        click(itemNamed(overlay, "fileDialogDelegate0"));
        QQuickItem *open = nullptr;
        // The button is known by its class, its text and being on show, not by an object name. If
        // several match, the last one is taken.
        for (QQuickItem *button : itemsNamed(overlay, QString())) {
            if (button->inherits("QQuickAbstractButton")
                && button->property("text").toString() == QStringLiteral("Open") && itemShown(button))
                open = button;
        }
        QVERIFY(open);
        click(open);
        QTRY_VERIFY(!dialog->property("visible").toBool());
        if (good) {
            QTRY_VERIFY_WITH_TIMEOUT(loader->status() == ContentLoaderController::Status::completed, 20000);
            QTRY_COMPARE(textOf(itemNamed(view->root(), "courseTile_61"), "tileLabel"),
                         QStringLiteral("Ready offline"));
            // The whole list is compared, so a second message beside the expected one would fail
            // the test.
            QCOMPARE(messages, QStringList { message });
            QTRY_COMPARE(itemText(itemNamed(view->root(), "snackBarMessage")), message);
            QVERIFY(waitSettled(itemNamed(view->root(), "snackBar")));
            shoot(*view, QStringLiteral("import_good_installed.png"));
        } else {
            QTRY_COMPARE(messages, QStringList { message });
            // A refused import goes back to the state before it, not to "completed", so another
            // one can be tried from the same page.
            QCOMPARE(loader->status(), ContentLoaderController::Status::none);
            // With its "../" followed, the entry could have landed in the data folder, outside the
            // subject's own one.
            QVERIFY(!QFile::exists(_dir->filePath("data/escape.txt")));
            QCOMPARE(textOf(itemNamed(view->root(), "courseTile_61"), "tileLabel"), QStringLiteral("Tap to download"));
            QTRY_COMPARE(itemText(itemNamed(view->root(), "snackBarMessage")), message);
            QVERIFY(waitSettled(itemNamed(view->root(), "snackBar")));
            shoot(*view, QStringLiteral("import_bad_refused.png"));
        }
    }

    // The zip picker follows the theme: its path bar and its selected row read (4.5:1 at least),
    // light and dark.
    void fileDialogFollowsTheTheme_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void fileDialogFollowsTheTheme()
    {
        QFETCH(bool, dark);
        const QString folder = _dir->filePath("themed");
        put(folder + QStringLiteral("/biology.zip"), zipArchiveBytes(subjectZipEntries(61, 4)));
        ContentLoaderController::setDefaultSources({});
        auto view = loadPage(setupPackage({ { 61, "Biology" } }), dark);
        QVERIFY(view);
        QTRY_VERIFY(!setupOf(*view)->downloadController()->isPreparing());
        QObject *dialog = view->find("zipFileDialog");
        click(itemNamed(itemNamed(view->root(), "examContentCard_6"), "importFileButton"));
        QTRY_VERIFY(dialog->property("visible").toBool());
        QVERIFY(dialog->setProperty("currentFolder", QUrl::fromLocalFile(folder)));
        QQuickItem *overlay = view->window().contentItem();
        // The folder's listing is made off the UI thread and its rows made again when it is done.
        QTRY_VERIFY(itemNamed(overlay, "fileDialogListView")
                    && itemNamed(overlay, "fileDialogListView")->property("count").toInt() == 1);
        QTRY_VERIFY(itemNamed(overlay, "fileDialogDelegate0", ItemVisibility::VisibleOnly)
                    && itemNamed(overlay, "fileDialogDelegate0")->property("fileName").toString()
                        == QStringLiteral("biology.zip"));
        QVERIFY(waitSettled(itemNamed(overlay, "fileDialogListView")));
        QQuickItem *row = itemNamed(overlay, "fileDialogDelegate0");
        click(row);
        QTRY_VERIFY(row->property("highlighted").toBool());
        QQuickItem *list = itemNamed(overlay, "fileDialogListView");
        // The list does not know its dialog, so the parents are climbed until the item that
        // carries the popup. Its background is the colour that the row and the path bar are seen
        // against. The climb ends with null at the top of the tree, which the check below catches.
        QQuickItem *popupItem = list->parentItem();
        while (popupItem && !popupItem->inherits("QQuickPopupItem"))
            popupItem = popupItem->parentItem();
        QVERIFY(popupItem);
        // Lightness runs from 0 to 1 and 0.5 parts dark from light, so a fill of 0.2 passes in the
        // dark row and fails in the light one.
        const QColor dialogFill =
            popupItem->property("background").value<QQuickItem *>()->property("color").value<QColor>();
        // The dialog stands in the theme's colours: dark in dark, light in light.
        QCOMPARE(dialogFill.lightnessF() < 0.5, dark);
        // Failures are gathered instead of ending the test at the first, so the message names each
        // text that reads poorly.
        QStringList poor;
        // The selected row: its label over its tint over the dialog.
        const QColor rowTint = row->property("background").value<QQuickItem *>()->property("color").value<QColor>();
        // The row's background is a tint that may let the dialog through, so it is laid over the
        // dialog's fill first. Measured against the bare tint, the contrast would be that of a
        // colour nobody sees.
        const QColor rowFill = seenOver(rowTint, 1.0, dialogFill);
        for (QQuickItem *label : itemsNamed(row, QString())) {
            if (label->inherits("QQuickText") && label->property("text").toString() == QStringLiteral("biology.zip"))
                poor << poorContrast(QStringLiteral("selected row"), label->property("color").value<QColor>(), 1.0,
                                     rowFill);
        }
        // The path bar: its folder buttons' texts over its fill.
        QQuickItem *bar = nullptr;
        for (QQuickItem *item : itemsNamed(popupItem, QString())) {
            if (item->inherits("QQuickFolderBreadcrumbBar"))
                bar = item;
        }
        QVERIFY(bar);
        const QColor barFill = seenOver(
            bar->property("background").value<QQuickItem *>()->property("color").value<QColor>(), 1.0, dialogFill);
        // The buttons' own contentItem is measured, since it draws the text; buttons without a
        // text have nothing to read and are passed over.
        for (QQuickItem *item : itemsNamed(bar, QString())) {
            if (item->inherits("QQuickAbstractButton") && !item->property("text").toString().isEmpty()) {
                auto *content = item->property("contentItem").value<QQuickItem *>();
                poor << poorContrast(QStringLiteral("path bar"), content->property("color").value<QColor>(), 1.0,
                                     barFill);
            }
        }
        // A text that reads well enough adds an empty string to the list, so these are taken out
        // before the list must be empty.
        poor.removeAll(QString());
        QVERIFY2(poor.isEmpty(), qPrintable(poor.join(QStringLiteral("; "))));
        shoot(*view, QStringLiteral("file_dialog_%1.png").arg(dark ? "dark" : "light"));
        // Closes the dialog without a choice, so that no import starts as the test ends.
        QMetaObject::invokeMethod(dialog, "reject");
        QTRY_VERIFY(!dialog->property("visible").toBool());
    }

    // A file dialog that cannot be made (a Qt module its QML needs is missing) is not opened: the
    // import ends with a message and the page stays usable.
    void fileDialogThatCannotLoadGivesAMessage()
    {
        const QString implementation = _scenes.filePath("BrokenFileDialog.qml");
        {
            // The inner block closes the file, so its text is on disk before the check tries to
            // load it.
            QFile file(implementation);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The import names a module that does not exist, so loading this QML fails just as it
            // would with a module left out of an installation.
            file.write("import QtQuick\nimport Qt.labs.nosuchmodule\nItem {}\n");
        }
        FileDialogCheck broken { QUrl::fromLocalFile(implementation) };
        FileDialogCheck::setInstance(&broken);
        QStringList messages;
        ContentLoaderController::Sources sources;
        sources.showMessage = [&messages](const QString &text) { messages << text; };
        ContentLoaderController::setDefaultSources(std::move(sources));
        auto view = loadPage(setupPackage({ { 61, "Biology" } }));
        QVERIFY(view);
        PackageSetupController *setup = setupOf(*view);
        QTRY_VERIFY(!setup->downloadController()->isPreparing());
        QObject *dialog = view->find("zipFileDialog");
        QVERIFY(dialog);
        click(itemNamed(itemNamed(view->root(), "examContentCard_6"), "importFileButton"));
        // The click leads straight to the message. The dialog is found in the page but must stay
        // hidden, and the status must stay at none so that the button can be used again.
        QTRY_COMPARE(messages, QStringList { ContentLoaderController::fileDialogFailedText() });
        QVERIFY(!dialog->property("visible").toBool());
        QCOMPARE(setup->contentLoaderController()->status(), ContentLoaderController::Status::none);
        // Taken out before the last line, so that instance() no longer gives the broken check and
        // the real dialog is tried.
        FileDialogCheck::setInstance(nullptr);
        // The real dialog loads in the page's engine.
        QVERIFY(FileDialogCheck::instance().loads(qmlEngine(dialog)));
    }

    // The help dialog names the bulk-download page; "Copy Url" copies it.
    void helpDialogOffersTheBulkDownload_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void helpDialogOffersTheBulkDownload()
    {
        QFETCH(bool, dark);
        auto view = loadPage(setupPackage({ { 61, "Biology" } }), dark);
        QVERIFY(view);
        QTRY_VERIFY(!setupOf(*view)->downloadController()->isPreparing());
        click(itemNamed(itemNamed(view->root(), "examContentCard_6"), "offlineHelpButton"));
        QTRY_COMPARE(DialogService::instance().openCount(), 1);
        QObject *dialog = topDialog(*view);
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("How offline content works"));
        QQuickItem *text = itemNamed(view->window().contentItem(), "offlineContentHelpText");
        QVERIFY(text);
        QVERIFY(text->property("html").toString().contains(PackageSetupController::bulkDownloadUrl()));
        // The dialog's two standard buttons carry other meanings here: the one named
        // dialogContinue copies the address and the one named dialogCancel offers the download.
        // Tests find them by these names, whatever they read.
        QCOMPARE(itemNamed(view->window().contentItem(), "dialogContinue")->property("label").toString(),
                 QStringLiteral("Copy Url"));
        QCOMPARE(itemNamed(view->window().contentItem(), "dialogCancel")->property("text").toString(),
                 QStringLiteral("Download Now"));
        shoot(*view, QStringLiteral("help_dialog_%1.png").arg(dark ? "dark" : "light"));
        click(itemNamed(view->window().contentItem(), "dialogContinue"));
        // The dialog closes as its button is handled, so the clipboard is read after that.
        QTRY_COMPARE(DialogService::instance().openCount(), 0);
        QCOMPARE(QGuiApplication::clipboard()->text(), PackageSetupController::bulkDownloadUrl());
    }

    // A subject's tile by the keys alone: Tab reaches it with its focus ring shown, and Space or
    // Return does what a tap does: the download question, then a download; after a failure the
    // same key tries again.
    void subjectTileByTheKeys_data()
    {
        QTest::addColumn<int>("press");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }
    void subjectTileByTheKeys()
    {
        QFETCH(int, press);
        const QString path = QStringLiteral("/api/contents/courses/67/download");
        StandInServer::Reply refused;
        // The server refuses the download, so the tile ends in its failed state and the second
        // press has something to try again.
        refused.status = 500;
        _server.on(path, refused);
        // Counts the requests afresh at each call, so the same lambda serves before and after the
        // second press.
        const auto downloads = [this, &path] {
            return int(std::count_if(_server.requests().begin(), _server.requests().end(),
                                     [&path](const StandInServer::Request &request) { return request.path == path; }));
        };
        auto view = loadPage(setupPackage({ { 67, "Geography" } }));
        QVERIFY(view);
        QTRY_VERIFY(!setupOf(*view)->downloadController()->isPreparing());
        QQuickWindow &window = view->window();
        // Gives null if the tile is not reached within the given 30 steps. The focus has to come
        // from the Tab key, because the ring checked next belongs to focus gained by keys.
        QQuickItem *tile = tabToNamed(window, QStringLiteral("courseTile_67"), 30);
        QVERIFY2(tile, "Tab never reaches the subject's tile");
        QVERIFY(focusRingShown(tile));
        QTest::keyClick(&window, Qt::Key(press));
        QTRY_COMPARE(DialogService::instance().openCount(), 1);
        QCOMPARE(topDialog(*view)->property("title").toString(), QStringLiteral("Download Geography content"));
        click(itemNamed(window.contentItem(), "dialogContinue"));
        QTRY_COMPARE(textOf(tile, "tileLabel"), QStringLiteral("Download failed. Tap to try again"));
        // Exactly one request: a failed download is not repeated until the learner asks for it.
        QCOMPARE(downloads(), 1);
        // The keys are back on the tile once the question has closed.
        QTRY_VERIFY(tile->hasActiveFocus());
        // Focus is given once more with the Tab reason, so the second press starts from the same
        // state as the first one, as if the learner had tabbed there.
        tile->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&window, Qt::Key(press));
        // No dialog is answered this time: after a failure the key starts the download directly,
        // and the second request shows it.
        QTRY_COMPARE(downloads(), 2);
    }
};

BP_TEST_MAIN(TestPackageSetupPage)
#include "test_package_setup_page.moc"
