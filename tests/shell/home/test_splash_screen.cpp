#include "asset_folder_fixture.h"
#include "screenshots.h"
#include "app_root.h"
#include "await_task.h"
#include "core_waits.h"
#include "fake_desktop_appearance.h"
#include "fake_time.h"
#include "qml_view.h"
#include "temporary_prefs.h"
#include "core/custom/custom_param.h"
#include "core/partners/partner_params.h"
#include "model/learner/center.h"
#include "shell/home/splash_screen_controller.h"
#include "core/routes/route_generator.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/theme/app_theme.h"
#include "model/learner/setting.h"
#include "model/learner/user.h"
#include "model/packages/package.h"
#include "model/packages/package_setting.h"
#include "storage/boxes/box_store.h"
#include "storage/prefs/pref_service.h"
#include "support/asset_folder.h"
#include "support/async.h"
#include "support/errors.h"
#include "test_registry.h"
#include "test_routes.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QScopeGuard>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

// The splash page on route "/": its wait, where it leads and what it stores, with fake timers.
class TestSplashScreen : public QObject
{
    Q_OBJECT

    // Routes whose pages are not under test here show the placeholder page.
    std::optional<TestRoutes> _standIns;

    std::unique_ptr<TemporaryPrefs> _box;
    PrefService *_prefs = nullptr;
    std::unique_ptr<AppState> _appState;
    int _customizationChecks = 0;

    std::unique_ptr<QmlView> openRoot()
    {
        auto view = std::make_unique<QmlView>();
        if (!loadAppRoot(*view, QString()))
            qWarning().noquote() << view->errors();
        view->window().resize(1280, 720);
        return view;
    }

    void storeSetting(bool firstLaunch)
    {
        auto setting = std::make_shared<Setting>(QStringLiteral("install-1"));
        setting->is_first_launch = firstLaunch;
        awaitTask(_prefs->saveSettings(setting));
        QTRY_VERIFY(awaitTask(_prefs->setting())->is_first_launch == firstLaunch);
    }
    void storeProfile()
    {
        auto user = std::make_shared<User>(QStringLiteral("Annonymous User"), QStringLiteral("08000000000"),
                                           QStringLiteral("anon"));
        user->localUserId = QStringLiteral("usr_1");
        awaitTask(_prefs->saveUserProfiles({ user }));
        awaitTask(_prefs->saveActiveUserId(QStringLiteral("usr_1")));
    }

private slots:
    void initTestCase()
    {
        // Where the splash page leads is under test, not the pages it leads to.
        _standIns.emplace(QStringList { QStringLiteral("/home"), QStringLiteral("/user-details-page"),
                                        QStringLiteral("/select-package-page") });
    }

    void init()
    {
        _box = std::make_unique<TemporaryPrefs>();
        _prefs = &_box->prefs;
        _appState = std::make_unique<AppState>();
        AppState::setInstance(_appState.get());
        _customizationChecks = 0;
        SplashScreenController::Sources sources;
        sources.checkForCustomization = [this]() -> QCoro::Task<> {
            ++_customizationChecks;
            co_return;
        };
        SplashScreenController::setDefaultSources(std::move(sources));
    }

    void cleanup()
    {
        SplashScreenController::setDefaultSources({});
        AppState::setInstance(nullptr);
        _appState.reset();
        _prefs = nullptr;
        _box.reset();
    }

    void leadsOn_data()
    {
        QTest::addColumn<bool>("firstLaunch");
        QTest::addColumn<bool>("storedProfile");
        QTest::addColumn<bool>("packageActive");
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<QStringList>("routes");

        QTest::newRow("no stored profile: the details form")
            << false << false << false << 2000 << QStringList { "/user-details-page" };
        QTest::newRow("no stored profile on the first launch")
            << true << false << false << 5000 << QStringList { "/user-details-page" };
        // The picker takes the splash page's place: no back arrow leads to a splash that never
        // moves on.
        QTest::newRow("first launch: the package picker in place of the splash")
            << true << true << false << 5000 << QStringList { "/select-package-page" };
        QTest::newRow("later run with a package: home alone")
            << false << true << true << 2000 << QStringList { "/home" };
        QTest::newRow("later run without a package: the picker alone")
            << false << true << false << 2000 << QStringList { "/select-package-page" };
    }

    void leadsOn()
    {
        QFETCH(bool, firstLaunch);
        QFETCH(bool, storedProfile);
        QFETCH(bool, packageActive);
        QFETCH(int, waitMs);
        QFETCH(QStringList, routes);

        storeSetting(firstLaunch);
        if (storedProfile)
            storeProfile();
        if (packageActive) {
            _appState->package = std::make_shared<Package>();
            _appState->packageSetting = std::make_shared<PackageSetting>(1);
        }
        FakeClock clock;
        FakeTimerFactory timers(&clock);
        auto view = openRoot();
        const int timersBefore = timers.activeTimers();
        Router::instance().push(QStringLiteral("/"));
        QTRY_VERIFY(view->find(QStringLiteral("splashScreenController")));
        auto *splash = view->find<SplashScreenController>(QStringLiteral("splashScreenController"));
        // The reads complete and the brand is shown, then the wait starts.
        QTRY_COMPARE(_appState->isFirstLaunch, std::optional<bool>(firstLaunch));
        QTRY_VERIFY(splash->brandShown());
        QTRY_VERIFY(timers.activeTimers() > timersBefore);
        timers.advance(std::chrono::milliseconds(waitMs - 1));
        // A wait that ran out would have led on inside advance(), or in what it posted.
        QVERIFY(waitPostedEvents());
        QCOMPARE(Router::instance().routeNames(), QStringList { "/" });
        timers.advance(std::chrono::milliseconds(1));
        QTRY_COMPARE(Router::instance().routeNames(), routes);
        QCOMPARE(_customizationChecks, 1);

        // The first launch is over in storage once the learner was led on with a profile; the
        // app-wide state keeps the flag for the rest of the run.
        const bool cleared = firstLaunch && storedProfile;
        QTRY_COMPARE(awaitTask(_prefs->setting())->is_first_launch, firstLaunch && !cleared);
        QCOMPARE(_appState->isFirstLaunchFlag(), firstLaunch);
    }

    void theBrandShowsForItsWholeTime_data()
    {
        QTest::addColumn<bool>("firstLaunch");
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<QString>("route");
        QTest::newRow("first launch: the picker") << true << false << 5000 << QStringLiteral("/select-package-page");
        QTest::newRow("first launch under reduced motion")
            << true << true << 5000 << QStringLiteral("/select-package-page");
        QTest::newRow("later run: home") << false << false << 2000 << QStringLiteral("/home");
    }

    // The brand's time counts from the first frame that shows it whole, not from the page's start:
    // a window whose first frame comes late (a loaded machine, a window not yet on screen) still
    // shows the brand for its whole time before the next page covers it.
    void theBrandShowsForItsWholeTime()
    {
        QFETCH(bool, firstLaunch);
        QFETCH(bool, reduced);
        QFETCH(int, waitMs);
        QFETCH(QString, route);
        const FakeDesktopAppearance desktop(reduced);
        Theme::instance().refresh();
        const auto restore = qScopeGuard([] { Theme::instance().refresh(); });
        storeSetting(firstLaunch);
        storeProfile();
        if (!firstLaunch) {
            _appState->package = std::make_shared<Package>();
            _appState->packageSetting = std::make_shared<PackageSetting>(1);
        }
        FakeClock clock;
        FakeTimerFactory timers(&clock);
        auto view = openRoot();
        // No frame is drawn until the window is on screen again.
        view->window().hide();
        Router::instance().push(QStringLiteral("/"));
        QTRY_VERIFY(view->find(QStringLiteral("splashScreenController")));
        auto *splash = view->find<SplashScreenController>(QStringLiteral("splashScreenController"));
        QTRY_COMPARE(_appState->isFirstLaunch, std::optional<bool>(firstLaunch));
        // Long past the wait, and nothing has shown the brand yet.
        timers.advance(std::chrono::milliseconds(2 * waitMs));
        QVERIFY(waitPostedEvents());
        QCOMPARE(Router::instance().routeNames(), QStringList { "/" });
        QVERIFY(!splash->brandShown());
        view->window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&view->window()));
        QTRY_VERIFY(splash->brandShown());
        // Shown whole: its entrance was over before the frame that counts.
        QObject *page = view->find(QStringLiteral("splashPage"));
        QCOMPARE(page->property("logoOpacity").toReal(), 1.0);
        QCOMPARE(page->property("copyOpacity").toReal(), 1.0);
        timers.advance(std::chrono::milliseconds(waitMs - 1));
        QVERIFY(waitPostedEvents());
        QCOMPARE(Router::instance().routeNames(), QStringList { "/" });
        timers.advance(std::chrono::milliseconds(1));
        QTRY_COMPARE(Router::instance().routeNames(), QStringList { route });
    }

    void aPageClosedDuringTheWaitNavigatesNowhere()
    {
        storeSetting(false);
        storeProfile();
        FakeClock clock;
        FakeTimerFactory timers(&clock);
        auto view = openRoot();
        Router::instance().push(QStringLiteral("/"));
        QPointer<QObject> controller = view->find(QStringLiteral("splashScreenController"));
        QVERIFY(controller);
        QTRY_COMPARE(_appState->isFirstLaunch, std::optional<bool>(false));
        Router::instance().clearAndPush(QStringLiteral("/about-page"));
        QTRY_VERIFY(controller.isNull());
        timers.advance(std::chrono::seconds(10));
        // The wait has run out inside advance(); what it set off has had its turn.
        QVERIFY(waitPostedEvents());
        QCOMPARE(Router::instance().routeNames(), QStringList { "/about-page" });
        QCOMPARE(_customizationChecks, 1);
    }

    // Settings that cannot be read show the start-up's fatal-error view instead of a splash page
    // that stays up forever; the failure goes to the error log.
    void unreadableSettingsShowTheFatalErrorView()
    {
        QStringList reported;
        ErrorSink::setHandler([&reported](const QString &text) { reported << text; });
        SplashScreenController::Sources unreadable;
        unreadable.checkForCustomization = []() -> QCoro::Task<> { co_return; };
        unreadable.setting = []() -> QCoro::Task<std::shared_ptr<Setting>> {
            throw StateError(QStringLiteral("No settings are stored."));
            co_return std::shared_ptr<Setting>();
        };
        SplashScreenController::setDefaultSources(std::move(unreadable));
        auto view = openRoot();
        Router::instance().push(QStringLiteral("/"));
        QTRY_COMPARE(Router::instance().currentItem()->objectName(), QStringLiteral("startupErrorView"));
        ErrorSink::setHandler({});
        QCOMPARE(Router::instance().routeNames(), QStringList { "/startup-error-page" });
        QCOMPARE(Router::instance().currentItem()->property("detail").toString(),
                 QStringLiteral("No settings are stored."));
        QVERIFY(
            Router::instance().currentItem()->property("logPath").toString().endsWith(QStringLiteral("error_log.txt")));
        QCOMPARE(reported.size(), 1);
        QVERIFY(reported.first().contains(QStringLiteral("No settings are stored.")));
    }

    // Once the splash page stands in its window, the window is set up: its size at that moment is
    // the least it can be made, and its title is the application name (a stored centre's in place
    // of the edition's) with "2027"; two seconds later it is maximised.
    void theWindowIsSetUp_data()
    {
        QTest::addColumn<QString>("centre");
        QTest::addColumn<QString>("title");
        QTest::newRow("edition") << QString() << PartnerParams::instance().displayName() + QStringLiteral(" 2027");
        QTest::newRow("tutorial centre") << QStringLiteral("Bright Star Tutors")
                                         << QStringLiteral("Bright Star Tutors 2027");
    }

    void theWindowIsSetUp()
    {
        QFETCH(QString, centre);
        QFETCH(QString, title);
        std::unique_ptr<CustomParam> branding;
        const auto restore = qScopeGuard([] { CustomParam::setInstance(nullptr); });
        if (!centre.isEmpty()) {
            Center stored;
            stored.name = centre;
            branding = std::make_unique<CustomParam>(stored, PartnerParams::instance());
            CustomParam::setInstance(branding.get());
        }
        storeSetting(false);
        FakeClock clock;
        FakeTimerFactory timers(&clock);
        // As the program starts: the root view shows "/" as it is made, before it stands in the
        // window.
        QmlView view;
        view.window().resize(1280, 720);
        view.window().setTitle(QStringLiteral("tutorella_online"));
        QVERIFY2(loadAppRoot(view), qPrintable(view.errors()));
        QTRY_VERIFY(view.find(QStringLiteral("splashPage")));
        QTRY_COMPARE(view.window().title(), title);
        QCOMPARE(view.window().minimumSize(), QSize(1280, 720));
    }

    // What the page shows: the name, the tagline, the badge and the loading cue; the
    // non-affiliation line only while no profile is active.
    void thePageShowsTheBrand()
    {
        storeSetting(false);
        auto view = openRoot();
        Router::instance().push(QStringLiteral("/"));
        QTRY_VERIFY(view->find(QStringLiteral("appTitle")));
        QCOMPARE(view->find(QStringLiteral("appTitle"))->property("text").toString(),
                 CustomParam::instance().appName());
        QCOMPARE(view->find(QStringLiteral("splashTagline"))->property("text").toString(),
                 QStringLiteral("Your study companion for every exam"));
        QVERIFY(view->find<QQuickItem>(QStringLiteral("splashDisclaimer"))->isVisible());
        User learner(QStringLiteral("Ada"), QStringLiteral("0801"), QStringLiteral("ada"));
        _appState->setUser(learner);
        QTRY_VERIFY(!view->find<QQuickItem>(QStringLiteral("splashDisclaimer"))->isVisible());
        QVERIFY(screenshots::save(*view, QStringLiteral("splash_signed_in.png")));
    }

    void theBrandComesInOnceMade_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("faded in") << false;
        QTest::newRow("at once under reduced motion") << true;
    }

    // The page stands without its foreground (the brand, the words, the loading cue), so that the
    // first frame is drawn without waiting for it; the foreground is made beside it, and the brand
    // then comes in from nothing (or at once, under reduced motion).
    void theBrandComesInOnceMade()
    {
        QFETCH(bool, reduced);
        const FakeDesktopAppearance desktop(reduced);
        Theme::instance().refresh();
        const auto restore = qScopeGuard([] { Theme::instance().refresh(); });
        storeSetting(false);
        auto view = openRoot();
        Router::instance().push(QStringLiteral("/"));
        QObject *page = view->find(QStringLiteral("splashPage"));
        QObject *foreground = view->find(QStringLiteral("splashForeground"));
        QVERIFY(page && foreground);
        QCOMPARE(foreground->property("status").toInt(), 2); // Loader.Loading
        QVERIFY(!view->find(QStringLiteral("appTitle")));
        QTRY_COMPARE(foreground->property("status").toInt(), 1); // Loader.Ready
        QVERIFY(view->find(QStringLiteral("appTitle")));
        if (reduced) {
            QCOMPARE(page->property("logoOpacity").toReal(), 1.0);
            QCOMPARE(page->property("copyOpacity").toReal(), 1.0);
        } else {
            QVERIFY(page->property("logoOpacity").toReal() < 1.0);
            QTRY_COMPARE(page->property("logoOpacity").toReal(), 1.0);
            QTRY_COMPARE(page->property("copyOpacity").toReal(), 1.0);
        }
    }

    // Pictures of the splash page at 1280 x 720, light and dark, when BP_SCREENSHOT_DIR names a
    // folder (run under Xvfb for faithful Material backgrounds).
    void screenshots()
    {
        if (!screenshots::wanted())
            QSKIP("BP_SCREENSHOT_DIR not set");
        // The drawn logos of the build.
        const QString build =
            qEnvironmentVariable("BP_BUILD_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
        useAssetFolder(build + QStringLiteral("/data"));
        storeSetting(false);
        for (const char *mode : { "light", "dark" }) {
            Theme::instance().setModeName(QString::fromLatin1(mode));
            auto view = openRoot();
            Router::instance().push(QStringLiteral("/"));
            // After the entrance.
            QTRY_VERIFY(view->find(QStringLiteral("splashPage")));
            QObject *page = view->find(QStringLiteral("splashPage"));
            QTRY_COMPARE(page->property("logoOpacity").toReal(), 1.0);
            QTRY_COMPARE(page->property("copyOpacity").toReal(), 1.0);
            QTRY_COMPARE(page->property("copyShift").toReal(), 0.0);
            QVERIFY(waitSettled(view->root()));
            QVERIFY(view->grab(
                screenshots::path(QStringLiteral("splash_") + QLatin1String(mode) + QStringLiteral(".png"))));
        }
        Theme::instance().setModeName(QStringLiteral("light"));
    }
};

BP_TEST_MAIN(TestSplashScreen)
#include "test_splash_screen.moc"
