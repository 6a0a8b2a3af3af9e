#include "app_entry.h"
#include "core/init/initial_setup.h"
#include "core/state/app_state.h"
#include "core/state/profile_switching.h"
#include "core/routes/route_generator.h"
#include "model/packages/edition_info.h"
#include "model/packages/package_stores.h"
#include "storage/database/active_package.h"
#include "storage/packages/package_service.h"
#include "storage/prefs/pref_service.h"
#include "storage/users/default_profile_provider.h"
#include "test_registry.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// The entry function of the library (the host finds it by name).
extern "C" int bp_app_entry(const bp_entry_args *args);

namespace {

// The host's side of the contract, recording.
struct RecordingHost
{
    QStringList channels;
    QStringList reports;

    bp_host_channels table()
    {
        return { this,
                 [](void *context, const char *channel, bp_event_fn, void *) {
                     static_cast<RecordingHost *>(context)->channels.append(QString::fromUtf8(channel));
                     return 0;
                 },
                 [](void *context, const char *state) {
                     static_cast<RecordingHost *>(context)->reports.append(QString::fromUtf8(state));
                 } };
    }
};

}

// The entry as the host calls it, with the real start-up behind it.
class TestAppEntry : public QObject
{
    Q_OBJECT

    QTemporaryDir _root;

private slots:
    void initTestCase()
    {
        // The real start-up runs: its folders go below a temporary data root, and no server
        // request leaves the machine.
        qputenv("BP_DATA_ROOT", _root.path().toUtf8());
        qputenv("BP_MAIN_SERVER", "http://127.0.0.1:9/");
        qputenv("BP_CONTENT_SERVER", "http://127.0.0.1:9/");
    }

    void rejectsWhatIsNotTheHostsContract()
    {
        QQuickWindow window;
        QCOMPARE(bp_app_entry(nullptr), 1);
        const bp_entry_args noWindow { BP_APP_ABI_VERSION, nullptr, 0, nullptr, nullptr };
        QCOMPARE(bp_app_entry(&noWindow), 1);
        RecordingHost host;
        const bp_host_channels channels = host.table();
        const bp_entry_args otherVersion { BP_APP_ABI_VERSION + 1, &window, 0, nullptr, &channels };
        QCOMPARE(bp_app_entry(&otherVersion), 1);
        const bp_entry_args noChannels { BP_APP_ABI_VERSION, &window, 0, nullptr, nullptr };
        QCOMPARE(bp_app_entry(&noChannels), 1);
        QCOMPARE(host.reports, QStringList());
    }

    // Every interface a lower layer declares for a higher one is filled once the entry ran, and
    // the start-up then fills the window.
    void installsEveryLayerAndStartsUp()
    {
        // The start adds the theme's typefaces without a notice of the change to the window, whose
        // first frame then keeps the fonts its view was laid out with.
        QSignalSpy fontNotices(qGuiApp, &QGuiApplication::fontDatabaseChanged);
        QQuickWindow window;
        window.resize(800, 600);
        const char *const argv[] = { "--some-host-argument" };
        RecordingHost host;
        const bp_host_channels channels = host.table();
        const bp_entry_args args { BP_APP_ABI_VERSION, &window, 1, argv, &channels };
        QCOMPARE(bp_app_entry(&args), 0);
        // The link stream is subscribed at once; the window is not shown before the first view.
        QCOMPARE(host.channels, QStringList { BP_CHANNEL_LINKS });

        // Model, filled by storage and the app core.
        QVERIFY(PackageStores::isInstalled());
        QVERIFY(EditionInfo::isInstalled());
        // Storage, filled by the app core.
        QVERIFY(ActivePackage::isInstalled());
        QVERIFY(DefaultProfileProvider::isInstalled());
        QVERIFY(PrefService::instance().hasActivePackageSource());
        QVERIFY(PrefService::instance().hasThemeApplier());
        QVERIFY(ProfileSwitching::isInstalled());
        // Storage and the app core, filled by content.
        QVERIFY(PackageService::instance().hasDefaultCatalogue());
        QVERIFY(InitialSetup::hasContentFoldersStep());
        // The route table, whose package picker goToHomePage pushes by name.
        QCOMPARE(RouteGenerator::pageUrl(QStringLiteral("/select-package-page")),
                 QUrl(QStringLiteral("qrc:/BrightPath/Content/picker/SelectPackagePage.qml")));

        QTRY_COMPARE(window.contentItem()->childItems().size(), 1);
        QQuickItem *appRoot = window.contentItem()->childItems().first();
        QCOMPARE(appRoot->objectName(), QStringLiteral("appRoot"));
        QTRY_VERIFY(appRoot->findChild<QObject *>(QStringLiteral("splashPage")));
        // Reported once the root is in the window, and only once.
        QCOMPARE(host.reports, QStringList { BP_REPORT_FIRST_VIEW });
        QVERIFY(QFontDatabase::hasFamily(QStringLiteral("Lexend")));
        QCOMPARE(fontNotices.count(), 0);
    }

    // After the first start (the case above) every folder the program made is 0700 and every
    // file 0600: the preference box holds the device's server key.
    void firstStartLeavesFilesToTheUserAlone()
    {
        QTRY_VERIFY(
            QDirIterator(_root.path(), { QStringLiteral("prefs.box") }, QDir::Files, QDirIterator::Subdirectories)
                .hasNext());
        QStringList open;
        int files = 0;
        QDirIterator entries(_root.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QFileInfo info(entries.next());
            struct stat status
            {
            };
            QCOMPARE(::lstat(QFile::encodeName(info.filePath()).constData(), &status), 0);
            const mode_t mode = status.st_mode & 0777;
            if (S_ISDIR(status.st_mode) ? mode != 0700 : mode != 0600)
                open.append(
                    QStringLiteral("%1 %2").arg(QString::number(mode, 8), info.filePath().mid(_root.path().size())));
            files += S_ISDIR(status.st_mode) ? 0 : 1;
        }
        QVERIFY(files > 0);
        QCOMPARE(open, QStringList());
    }
};

BP_TEST_MAIN(TestAppEntry)
#include "test_app_entry.moc"
