// The road from a fresh install to studying, as a new learner walks it in the running program:
// the real entry and start-up over an empty data folder, the stand-in content server with the
// project's own catalogue and subject zips, the package picker, the downloadable package's
// set-up page, "Download all" with progress on the tiles, "Continue", home; then a subject zip
// imported from disk with the overlay. With BP_SCREENSHOT_DIR set (under Xvfb) each step is saved
// as a picture.
#include "asset_folder_fixture.h"
#include "screenshots.h"
#include "app_entry.h"
#include "content_stand_in.h"
#include "qml_items.h"
#include "routed_root.h"
#include "content/download/content_loader_controller.h"
#include "content/files/file_handler.h"
#include "content/setup/package_setup_controller.h"
#include "core/dialogs/dialog_service.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/theme/app_theme.h"
#include "core/util/helpers.h"
#include "model/packages/package.h"
#include "model/packages/package_setting.h"
#include "support/asset_folder.h"
#include "test_registry.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <qcoro/qcorotask.h>

extern "C" int bp_app_entry(const bp_entry_args *args);

namespace {

QString textOf(QQuickItem *item, const QString &name)
{
    QQuickItem *found = itemNamed(item, name, ItemVisibility::VisibleOnly);
    return found ? found->property("text").toString() : QString();
}

} // namespace

class TestPackageRoad : public QObject
{
    Q_OBJECT

    QTemporaryDir _root;
    std::unique_ptr<ContentStandIn> _server;
    QQuickWindow *_window = nullptr;
    QStringList _served;

    QQuickItem *top() const { return topPage(); }

    // What went to the error log (shown when a step fails).
    QString errorLog() const
    {
        QFile file(_root.path() + QStringLiteral("/documents/Brightpath/error_log.txt"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Waits for the page stack's transition to end and the page on top to stand still.
    void settle()
    {
        QVERIFY(settleTopPage());
        QVERIFY(waitSettled(top()));
    }

    // Clicks the item once the page and the item have settled.
    void click(QQuickItem *item)
    {
        QVERIFY(item);
        settle();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(item->window(), _window);
        QVERIFY(clickItem(item));
    }

    void shoot(const QString &name)
    {
        if (!screenshots::wanted())
            return;
        QVERIFY(waitSettled(_window->contentItem()));
        QVERIFY(grabSettled(*_window).save(screenshots::path(name)));
    }

private slots:
    void initTestCase()
    {
        const QString build = qEnvironmentVariable("BP_BUILD_DIR");
        const QString source = qEnvironmentVariable("BP_SOURCE_DIR");
        QVERIFY(!build.isEmpty() && !source.isEmpty());
        ContentStandIn::Options options;
        options.catalogue = source + QStringLiteral("/assets/json/all_packages.json");
        options.zips = build + QStringLiteral("/content-zips");
        _server = std::make_unique<ContentStandIn>(options);
        QVERIFY(_server->start());
        connect(_server.get(), &ContentStandIn::served, this, [this](const QString &line) { _served << line; });
        qputenv("BP_DATA_ROOT", _root.path().toUtf8());
        // The program's drawn images (the exam-body logos) beside the build's program.
        useAssetFolder(qEnvironmentVariable("BP_BUILD_DIR") + QStringLiteral("/data"));
        qputenv("BP_MAIN_SERVER", "http://127.0.0.1:9/");
        qputenv("BP_CONTENT_SERVER", _server->baseUrl().toString().toUtf8());
    }

    // As when the program quits: the databases' worker threads and the boxes close.
    void cleanupTestCase() { QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit")); }

    void freshInstallToHomeThenImport()
    {
        QQuickWindow window;
        _window = &window;
        _window->resize(1280, 720);
        // A host that takes the link stream and the reports and has nothing to say.
        const bp_host_channels channels { nullptr, [](void *, const char *, bp_event_fn, void *) { return 0; },
                                          [](void *, const char *) {} };
        const bp_entry_args args { BP_APP_ABI_VERSION, _window, 0, nullptr, &channels };
        QCOMPARE(bp_app_entry(&args), 0);
        // What the host does at the first frame.
        _window->show();
        QVERIFY(QTest::qWaitForWindowExposed(_window));
        QTRY_VERIFY_WITH_TIMEOUT(Router::instance().isAttached(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(AppState::isInstalled() && AppState::instance().setting, 30000);
        QVERIFY(!AppState::instance().package);
        // The splash maximizes the window shortly after start; a click aimed while the window
        // changes size lands beside its button, so the road waits for that and restores the
        // desktop size before it drives any page.
        QTRY_VERIFY_WITH_TIMEOUT(_window->windowStates().testFlag(Qt::WindowMaximized), 15000);
        _window->showNormal();
        _window->resize(1280, 720);
        QTRY_COMPARE(_window->width(), 1280);

        // What the splash page does once start-up is done: no package yet, so the picker.
        Helpers::goToHomePage();
        QTRY_COMPARE(top()->objectName(), QStringLiteral("selectPackagePage"));
        // The picker took the splash page's place: no back arrow leads to a finished splash.
        QCOMPARE(Router::instance().depth(), 1);
        settle();
        QVERIFY(!itemNamed(top(), "appBarBack", ItemVisibility::VisibleOnly));
        // The stored (default) catalogue, then the server's; nothing is current.
        QTRY_VERIFY_WITH_TIMEOUT(itemNamed(top(), "packageReadyToChoose", ItemVisibility::VisibleOnly), 10000);
        QCOMPARE(textOf(top(), "packageCountText"), QStringLiteral("2 packages available"));
        QVERIFY(_served.join('\n').contains(QStringLiteral("/api/contents/packages")));
        QCOMPARE(textOf(itemNamed(top(), "packageCard_1", ItemVisibility::VisibleOnly), "packageCardAction"),
                 QStringLiteral("Select package"));
        shoot(QStringLiteral("road_1_picker.png"));
        if (screenshots::wanted()) {
            const Theme::Mode shown = Theme::instance().mode();
            Theme::instance().setMode(Theme::Dark);
            shoot(QStringLiteral("road_1_picker_dark.png"));
            Theme::instance().setMode(shown);
        }

        // The downloadable package (its exam content is not built in): its set-up page.
        click(itemNamed(top(), "packageCard_2", ItemVisibility::VisibleOnly));
        QTRY_VERIFY2_WITH_TIMEOUT(top()->objectName() == QStringLiteral("showPackageContentPage"),
                                  qPrintable(errorLog()), 10000);
        QTRY_VERIFY(itemNamed(top(), "examContentCard_3", ItemVisibility::VisibleOnly));
        QCOMPARE(textOf(top(), "setupReadyText"), QStringLiteral("0 of 2 subjects ready"));
        QCOMPARE(textOf(itemNamed(top(), "courseTile_31", ItemVisibility::VisibleOnly), "tileLabel"),
                 QStringLiteral("Tap to download"));
        shoot(QStringLiteral("road_2_setup.png"));

        // "Download all": both subjects queued, fetched and extracted one at a time.
        QStringList labelsSeen;
        QQuickItem *page = top();
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            const QString label = textOf(itemNamed(page, "courseTile_32", ItemVisibility::VisibleOnly), "tileLabel");
            if (!label.isEmpty() && (labelsSeen.isEmpty() || labelsSeen.last() != label))
                labelsSeen << label;
        });
        watch.start(1);
        click(itemNamed(itemNamed(top(), "examContentCard_3", ItemVisibility::VisibleOnly), "downloadAllButton",
                        ItemVisibility::VisibleOnly));
        QTRY_COMPARE_WITH_TIMEOUT(textOf(top(), "setupReadyText"), QStringLiteral("2 of 2 subjects ready"), 20000);
        watch.stop();
        QCOMPARE(textOf(itemNamed(top(), "courseTile_31", ItemVisibility::VisibleOnly), "tileLabel"),
                 QStringLiteral("Ready offline"));
        QCOMPARE(textOf(itemNamed(top(), "courseTile_32", ItemVisibility::VisibleOnly), "tileLabel"),
                 QStringLiteral("Ready offline"));
        QCOMPARE(textOf(top(), "setupPercentText"), QStringLiteral("100%"));
        QVERIFY2(labelsSeen.contains(QStringLiteral("Waiting to download")), qPrintable(labelsSeen.join(", ")));
        QVERIFY2(!labelsSeen.filter(QStringLiteral("Downloading")).isEmpty()
                     || !labelsSeen.filter(QStringLiteral("Extracting")).isEmpty(),
                 qPrintable(labelsSeen.join(", ")));
        qInfo() << "Economics tile went through:" << labelsSeen.join(" -> ");
        QTRY_COMPARE(itemNamed(top(), "setupContinueButton", ItemVisibility::VisibleOnly)->property("label").toString(),
                     QStringLiteral("Continue"));
        shoot(QStringLiteral("road_3_downloaded.png"));

        // "Continue": the package is active and home is the only page.
        click(itemNamed(top(), "setupContinueButton", ItemVisibility::VisibleOnly));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/home"));
        QCOMPARE(Router::instance().depth(), 1);
        QVERIFY(AppState::instance().package);
        QCOMPARE(AppState::instance().package->id, 2);
        QVERIFY(AppState::instance().packageSetting);
        // A learner without subjects in the package is asked for them first; this road leaves
        // them for later.
        QTRY_VERIFY(DialogService::instance().isDialogOpen());
        shoot(QStringLiteral("road_4_home.png"));
        while (DialogService::instance().isDialogOpen())
            DialogService::instance().closeTop();

        // An import of a subject zip from disk (the file picker answers with it).
        ContentLoaderController::Sources sources;
        const QString zip = qEnvironmentVariable("BP_BUILD_DIR") + QStringLiteral("/content-zips/3/31.zip");
        QVERIFY(QFile::exists(zip));
        sources.pickFile = [zip]() -> QCoro::Task<QString> {
            return [](QString path) -> QCoro::Task<QString> { co_return path; }(zip);
        };
        ContentLoaderController::setDefaultSources(std::move(sources));
        // Chemistry's installed files are taken off this machine first (its downloaded zip stays),
        // so the import brings it back.
        QVERIFY(
            QFile::remove(FileHandler::getCourseContentDir(3) + QStringLiteral("questions/course_31_sessions.json")));
        PackageSetupController::openSetupPage(AppState::instance().package, AppState::instance().packageSetting);
        QTRY_COMPARE(top()->objectName(), QStringLiteral("showPackageContentPage"));
        QTRY_VERIFY(itemNamed(top(), "examContentCard_3", ItemVisibility::VisibleOnly));
        QTRY_COMPARE(textOf(itemNamed(top(), "courseTile_31", ItemVisibility::VisibleOnly), "tileLabel"),
                     QStringLiteral("Ready to extract"));
        QCOMPARE(textOf(top(), "setupReadyText"), QStringLiteral("1 of 2 subjects ready"));
        auto *setup = top()->findChild<PackageSetupController *>(QStringLiteral("packageSetupController"));
        QVERIFY(setup);
        // The veil shows while the import runs (it may be short: its showing is caught as it happens).
        QQuickItem *overlay = itemNamed(top(), "contentProcessingOverlay");
        QVERIFY(overlay);
        bool overlaySeen = false;
        connect(overlay, &QQuickItem::visibleChanged, this, [&] {
            if (overlay->isVisible() && setup->contentLoaderController()->loading())
                overlaySeen = true;
        });
        click(itemNamed(itemNamed(top(), "examContentCard_3", ItemVisibility::VisibleOnly), "importFileButton",
                        ItemVisibility::VisibleOnly));
        QTRY_VERIFY(overlaySeen);
        QTRY_COMPARE_WITH_TIMEOUT(setup->contentLoaderController()->status(),
                                  ContentLoaderController::Status::completed, 10000);
        QVERIFY(!itemNamed(top(), "contentProcessingOverlay", ItemVisibility::VisibleOnly));
        QCOMPARE(textOf(itemNamed(top(), "courseTile_31", ItemVisibility::VisibleOnly), "tileLabel"),
                 QStringLiteral("Ready offline"));
        QCOMPARE(textOf(top(), "setupReadyText"), QStringLiteral("2 of 2 subjects ready"));
        shoot(QStringLiteral("road_5_imported.png"));
        ContentLoaderController::setDefaultSources({});
    }
};

BP_TEST_MAIN(TestPackageRoad)
#include "test_package_road.moc"
