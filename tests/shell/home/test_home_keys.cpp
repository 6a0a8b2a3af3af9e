#include "app_root.h"
#include "await_task.h"
#include "fake_dashboard_sources.h"
#include "key_walk.h"
#include "memory_package_stores.h"
#include "qml_items.h"
#include "qml_view.h"
#include "screenshots.h"
#include "temporary_prefs.h"
#include "test_wait.h"
#include "core/dialogs/dialog_service.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/state/shell_state.h"
#include "core/theme/app_theme.h"
#include "model/packages/package.h"
#include "model/packages/package_setting.h"
#include "shell/home/background_actions_handler.h"
#include "shell/home/side_drawer_menu.h"
#include "test_registry.h"

#include <QQuickItem>
#include <QTest>

#include <tuple>
#include <utility>

namespace {

std::shared_ptr<Package> keysPackage()
{
    auto package = std::make_shared<Package>();
    package->id = 4;
    package->display_name = QStringLiteral("JAMB UTME");
    ExamContent content;
    content.id = 1;
    content.exam_name = QStringLiteral("Exam 1");
    package->exam_contents.push_back(content);
    return package;
}

bool isDrawerEntry(QQuickItem *item)
{
    return item && item->objectName().startsWith(QLatin1String("drawerEntry_"));
}

}

// The home shell by the keys alone: the narrow layout's drawer takes the keys and shows their
// focus, Back and Escape close it and give the focus back to the menu button, and the theme entry
// keeps the focus once the theme it switched has made the home page again.
class TestHomeKeys : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryPrefs> _prefs;
    std::unique_ptr<MemoryPackageStores> _stores;
    std::unique_ptr<AppState> _appState;
    std::unique_ptr<ShellState> _state;
    std::unique_ptr<FakeDashboardSources> _dashboardSources;
    std::unique_ptr<QmlView> _view;

    QQuickWindow &window() { return _view->window(); }
    QQuickItem *focused() { return window().activeFocusItem(); }
    QObject *find(const QString &name) { return findDeep(_view->root(), name); }
    QQuickItem *shown(const QString &name)
    {
        return itemNamed(window().contentItem(), name, ItemVisibility::VisibleOnly);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(&window(), k, modifiers); }

    // The home page alone on the stack at that width, its layout chosen.
    bool openHome(int width)
    {
        _view = openAppRoot(QSize(width, 640));
        if (!_view->root())
            return false;
        Router::instance().push(QStringLiteral("/home"));
        const char *layout = width >= 1024 ? "homeDesktopLayout" : "homeMobileLayout";
        return QTest::qWaitFor([this, layout] { return find(QString::fromLatin1(layout)) != nullptr; }) && settled();
    }
    // The page stack is still and the page on top holds the keys.
    bool settled()
    {
        QObject *stack = find(QStringLiteral("appStack"));
        return stack && QTest::qWaitFor([stack] { return !stack->property("busy").toBool(); });
    }
    // Tab to the narrow layout's menu button, shown focused, then Space: the drawer opens.
    QObject *openDrawerByKeys()
    {
        QQuickItem *menu = tabToNamed(window(), QStringLiteral("appBarMenuButton"), 12);
        if (!menu || !focusRingShown(menu)) {
            qWarning() << "the menu button is not reached by Tab, or shows no focus";
            return nullptr;
        }
        key(Qt::Key_Space);
        QObject *drawer = find(QStringLiteral("homeModalDrawer"));
        if (!drawer || !QTest::qWaitFor([drawer] { return drawer->property("opened").toBool(); })) {
            qWarning() << "the drawer does not open";
            return nullptr;
        }
        return drawer;
    }

private slots:
    void init()
    {
        _prefs = std::make_unique<TemporaryPrefs>();
        // The learner's own preferences (the study reminders the home page reads) need a learner.
        awaitTask(_prefs->prefs.saveActiveUserId(QStringLiteral("usr_a")));
        _stores = std::make_unique<MemoryPackageStores>();
        _stores->subjects[1] = { { QStringLiteral("1"), QStringLiteral("English") } };
        _appState = std::make_unique<AppState>();
        _appState->package = keysPackage();
        _appState->packageSetting = std::make_shared<PackageSetting>(4);
        AppState::setInstance(_appState.get());
        _state = std::make_unique<ShellState>();
        ShellState::setInstance(_state.get());
        _dashboardSources = std::make_unique<FakeDashboardSources>();
        _dashboardSources->subjects = _stores->subjects[1];
        BackgroundActionsHandler::Sources actions;
        actions.isFirstLaunch = [] { return false; };
        BackgroundActionsHandler::setDefaultSources(std::move(actions));
        // The preference store switches the running theme as the start-up wires it.
        _prefs->prefs.setThemeApplier([this](ThemeMode mode) { _state->setTheme(mode); });
        connect(_state.get(), &ShellState::themeModeChanged, &Theme::instance(),
                [this] { Theme::instance().setModeName(_state->themeModeText()); });
    }
    void cleanup()
    {
        _view.reset();
        while (DialogService::instance().isDialogOpen())
            DialogService::instance().closeTop();
        Theme::instance().setModeName(QStringLiteral("light"));
        BackgroundActionsHandler::setDefaultSources({});
        _dashboardSources.reset();
        ShellState::setInstance(nullptr);
        AppState::setInstance(nullptr);
        _state.reset();
        _appState.reset();
        _stores.reset();
        _prefs.reset();
    }

    // Opened by the menu button (by the keys or a click), the drawer holds the keys: its first entry
    // has the focus, Tab walks every entry in order, each one ringed and scrolled into view, and
    // Space on "About" opens the about page.
    void theDrawerTakesTheKeys_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("byKeys");
        QTest::addColumn<QString>("mode");
        QTest::newRow("420, by the keys") << 420 << true << "light";
        QTest::newRow("600, by the keys") << 600 << true << "light";
        QTest::newRow("600, by the keys, dark") << 600 << true << "dark";
        QTest::newRow("800, by the keys") << 800 << true << "light";
        QTest::newRow("600, clicked") << 600 << false << "light";
    }
    void theDrawerTakesTheKeys()
    {
        QFETCH(int, width);
        QFETCH(bool, byKeys);
        QFETCH(QString, mode);
        Theme::instance().setModeName(mode);
        QVERIFY(openHome(width));
        QObject *drawer = nullptr;
        if (byKeys) {
            QVERIFY((drawer = openDrawerByKeys()));
        } else {
            QVERIFY(clickItem(shown(QStringLiteral("appBarMenuButton"))));
            drawer = find(QStringLiteral("homeModalDrawer"));
            QTRY_VERIFY(drawer->property("opened").toBool());
        }
        QStringList expected;
        for (const QVariant &entry : SideDrawerMenu().entriesFor(width))
            expected << QStringLiteral("drawerEntry_") + entry.toMap().value(QStringLiteral("key")).toString();
        QTRY_VERIFY2(isDrawerEntry(focused()), qPrintable(QDebug::toString(focused())));
        QCOMPARE(focused()->objectName(), expected.first());
        // Opened by a click, the entry's focus shows from the first Tab on.
        QCOMPARE(focusRingShown(focused()), byKeys);

        QStringList walked { focused()->objectName() };
        QStringList unshown;
        QStringList outOfView;
        while (walked.size() < expected.size()) {
            key(Qt::Key_Tab);
            QVERIFY2(isDrawerEntry(focused()), qPrintable(QDebug::toString(focused())));
            walked << focused()->objectName();
            if (!focusRingShown(focused()))
                unshown << focused()->objectName();
            if (!itemInView(focused()))
                outOfView << focused()->objectName();
            if (focused()->objectName() == QLatin1String("drawerEntry_theme") && width == 600 && byKeys)
                QVERIFY(screenshots::save(*_view, QStringLiteral("drawer_keys_theme_%1.png").arg(mode)));
        }
        QVERIFY2(walked == expected,
                 qPrintable(walked.join(QLatin1Char(' ')) + QLatin1String(" / ") + expected.join(QLatin1Char(' '))));
        QVERIFY2(unshown.isEmpty(), qPrintable(unshown.join(QLatin1String(", "))));
        QVERIFY2(outOfView.isEmpty(), qPrintable(outOfView.join(QLatin1String(", "))));
        // Tab stays in the drawer: past its last entry it comes to the first again.
        key(Qt::Key_Tab);
        QCOMPARE(focused()->objectName(), expected.first());

        QVERIFY(tabToNamed(window(), QStringLiteral("drawerEntry_about"), expected.size(), nullptr, true));
        QVERIFY(focusRingShown(focused()));
        key(Qt::Key_Space);
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/about-page"));
        QTRY_VERIFY(!drawer->property("visible").toBool());
    }

    // Back and Escape close the drawer; the menu button that opened it has the focus again, shown.
    void closingTheDrawerGivesTheFocusBack_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("dismissal");
        QTest::newRow("420, Back") << 420 << int(Qt::Key_Back);
        QTest::newRow("600, Back") << 600 << int(Qt::Key_Back);
        QTest::newRow("600, Escape") << 600 << int(Qt::Key_Escape);
        QTest::newRow("800, Back") << 800 << int(Qt::Key_Back);
    }
    void closingTheDrawerGivesTheFocusBack()
    {
        QFETCH(int, width);
        QFETCH(int, dismissal);
        QVERIFY(openHome(width));
        QObject *drawer = openDrawerByKeys();
        QVERIFY(drawer);
        QTRY_VERIFY(isDrawerEntry(focused()));
        key(Qt::Key_Tab);
        key(Qt::Key(dismissal));
        QTRY_VERIFY(!drawer->property("visible").toBool());
        QTRY_COMPARE(focused(), shown(QStringLiteral("appBarMenuButton")));
        QVERIFY(focusRingShown(focused()));
        QCOMPARE(Router::instance().routeNames(), QStringList { QStringLiteral("/home") });
    }

    // "Change theme mode?" asked over the open drawer and left by the keys (Escape, Back, Space on
    // its Cancel button reached by Tab): the drawer has the keys again on its theme entry, ringed;
    // the theme stays.
    void aThemeQuestionLeftKeepsTheEntryRinged_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("answer");
        QTest::newRow("600, Escape") << 600 << "Escape";
        QTest::newRow("600, Back") << 600 << "Back";
        QTest::newRow("800, Cancel") << 800 << "Cancel";
    }
    void aThemeQuestionLeftKeepsTheEntryRinged()
    {
        QFETCH(int, width);
        QFETCH(QString, answer);
        QVERIFY(openHome(width));
        QObject *drawer = openDrawerByKeys();
        QVERIFY(drawer);
        QQuickItem *entry = tabToNamed(window(), QStringLiteral("drawerEntry_theme"), 30);
        QVERIFY(entry);
        key(Qt::Key_Space);
        QTRY_VERIFY(shown(QStringLiteral("dialogCancel")));
        QTRY_VERIFY(focusInOverlay(window()) && !isDrawerEntry(focused()));
        if (answer == QLatin1String("Cancel")) {
            QVERIFY(tabToNamed(window(), QStringLiteral("dialogCancel"), 4));
            key(Qt::Key_Space);
        } else {
            key(answer == QLatin1String("Back") ? Qt::Key_Back : Qt::Key_Escape);
        }
        QTRY_VERIFY(!DialogService::instance().isDialogOpen());
        QTRY_COMPARE(focused(), entry);
        QVERIFY(focusRingShown(entry));
        QVERIFY(drawer->property("opened").toBool());
        QVERIFY(!Theme::instance().dark());
    }

    // "Change theme mode?" confirmed by the keys: the home page is made again, and its theme entry
    // (in the narrow layout's drawer, open again) has the focus, shown, naming the other mode.
    void theThemeEntryKeepsTheFocus_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("desktop") << 1280;
        QTest::newRow("800") << 800;
        QTest::newRow("600") << 600;
        QTest::newRow("420") << 420;
    }
    void theThemeEntryKeepsTheFocus()
    {
        QFETCH(int, width);
        QVERIFY(openHome(width));
        const bool desktop = width >= 1024;
        if (!desktop)
            QVERIFY(openDrawerByKeys());
        QVERIFY(tabToNamed(window(), QStringLiteral("drawerEntry_theme"), desktop ? 60 : 30));
        QVERIFY(focusRingShown(focused()));
        key(Qt::Key_Space);
        QTRY_VERIFY(DialogService::instance().isDialogOpen());
        QQuickItem *change = nullptr;
        QTRY_VERIFY((change = shown(QStringLiteral("dialogContinue"))));
        QTRY_VERIFY(focusInOverlay(window()));
        change->forceActiveFocus(Qt::TabFocusReason);
        key(Qt::Key_Space);

        QTRY_VERIFY(Theme::instance().dark());
        QTRY_COMPARE(Router::instance().routeNames(), QStringList { QStringLiteral("/home") });
        QVERIFY(settled());
        QTRY_VERIFY2(focused() && focused()->objectName() == QLatin1String("drawerEntry_theme"),
                     qPrintable(QDebug::toString(focused())));
        QCOMPARE(focused()->property("title").toString(), QStringLiteral("Light Mode"));
        QVERIFY(focusRingShown(focused()));
        QVERIFY(itemInView(focused()));
        if (!desktop)
            QVERIFY(find(QStringLiteral("homeModalDrawer"))->property("opened").toBool());
        // The focus holds there: it is not taken afterwards.
        QVERIFY(waitPostedEvents());
        QCOMPARE(focused()->objectName(), QStringLiteral("drawerEntry_theme"));
        QVERIFY(screenshots::save(*_view, QStringLiteral("theme_entry_keeps_focus_%1.png").arg(width)));
        // Back to light by the same entry.
        key(Qt::Key_Space);
        QTRY_VERIFY((change = shown(QStringLiteral("dialogContinue"))));
        QTRY_VERIFY(focusInOverlay(window()));
        change->forceActiveFocus(Qt::TabFocusReason);
        key(Qt::Key_Space);
        QTRY_VERIFY(!Theme::instance().dark());
        QTRY_VERIFY2(focused() && focused()->objectName() == QLatin1String("drawerEntry_theme")
                         && focused()->property("title").toString() == QLatin1String("Dark Mode"),
                     qPrintable(QDebug::toString(focused())));
        QVERIFY(focusRingShown(focused()));
    }

    // Space, Return and Enter each open a drawer entry, as a click does: "About" opens the about
    // page from the narrow layout's drawer and from the desktop's.
    void drawerEntriesTakeEveryKey_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("press");
        for (int width : { 420, 1280 }) {
            QTest::addRow("%d, Space", width) << width << int(Qt::Key_Space);
            QTest::addRow("%d, Return", width) << width << int(Qt::Key_Return);
            QTest::addRow("%d, Enter", width) << width << int(Qt::Key_Enter);
        }
    }
    void drawerEntriesTakeEveryKey()
    {
        QFETCH(int, width);
        QFETCH(int, press);
        QVERIFY(openHome(width));
        if (width < 1024)
            QVERIFY(openDrawerByKeys());
        QVERIFY(tabToNamed(window(), QStringLiteral("drawerEntry_about"), 60));
        QVERIFY(focusRingShown(focused()));
        key(Qt::Key(press));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/about-page"));
    }

    // The home page's own controls are reached by Tab, show their focus and do by Space or Return
    // what a click does: the Profile tab of the rail (wide), of the bottom bar (narrow) and of the
    // desktop app bar, and the mock challenge card.
    void homeControlsByTheKeys_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shows");
        QTest::addColumn<int>("press");
        const QList<std::tuple<int, const char *, const char *>> controls {
            { 1280, "desktopNavEntry_profile", "desktopNavEntry_profile" },
            { 1280, "customAppBarProfile", "desktopNavEntry_profile" },
            { 600, "bottomBarItem_profile", "bottomBarItem_profile" },
            { 1280, "utmeChallengeButton", "list-challenge-events" },
            { 420, "utmeChallengeButton", "list-challenge-events" },
        };
        for (const auto &[width, control, shows] : controls) {
            for (const auto &[name, press] :
                 { std::pair { "Space", Qt::Key_Space }, std::pair { "Return", Qt::Key_Return } })
                QTest::addRow("%d, %s, %s", width, control, name)
                    << width << QString::fromLatin1(control) << QString::fromLatin1(shows) << int(press);
        }
    }
    void homeControlsByTheKeys()
    {
        QFETCH(int, width);
        QFETCH(QString, control);
        QFETCH(QString, shows);
        QFETCH(int, press);
        QVERIFY(openHome(width));
        QQuickItem *reached = tabToNamed(window(), control, 80);
        QVERIFY2(reached, "Tab never reaches it");
        QVERIFY(focusRingShown(reached));
        key(Qt::Key(press));
        // A tab's entry (named with its key) comes to show its tab; otherwise a route is pushed.
        if (shows.contains(QLatin1Char('_'))) {
            QQuickItem *tab = shown(shows);
            QVERIFY(tab);
            QTRY_VERIFY(tab->property("current").toBool());
        } else {
            QTRY_COMPARE(Router::instance().currentRouteName(), shows);
        }
    }
};

BP_TEST_MAIN(TestHomeKeys)
#include "test_home_keys.moc"
