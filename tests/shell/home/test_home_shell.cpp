/*
 * Drives the home page through Qt Test with in-memory stores and fake sources in place of real
 * data. Before each test, init builds a fresh app state, shell state and dashboard sources and
 * installs the states as the global instances the page reads; cleanup takes them down again. A
 * test adjusts the fakes first, then loads the page at a width that selects the desktop or the
 * narrow layout, and finds items by object name to click or inspect. Tests that need routes or
 * real dialogs load the whole app root and push "/home" on the router. Dialog requests are
 * recorded as URLs and answered by closing the top dialog with a value.
 */
#include "asset_folder_fixture.h"
#include "drop_down_wheel.h"
#include "wheel_input.h"
#include "test_wait.h"
#include "answering_chooser.h"
#include "screenshots.h"
#include "app_root.h"
#include "await_task.h"
#include "core_waits.h"
#include "fake_time.h"
#include "memory_package_stores.h"
#include "qml_items.h"
#include "qml_view.h"
#include "core/dialogs/dialog_service.h"
#include "content/chooser/select_user_subjects_controller.h"
#include "shell/home/background_actions_handler.h"
#include "core/home/home_dashboard_controller.h"
#include "fake_dashboard_sources.h"
#include "progress/study_plan/study_plan_card_controller.h"
#include "core/home/home_tabs.h"
#include "shell/home/home_shell.h"
#include "core/partners/partner_params.h"
#include "core/routes/router.h"
#include "core/streak/record_streak.h"
#include "fake_study_days.h"
#include "core/state/app_state.h"
#include "core/state/shell_state.h"
#include "core/theme/app_theme.h"
#include "content/chooser/exam_content_chooser.h"
#include "model/content/course.h"
#include "model/learner/user.h"
#include "model/packages/package.h"
#include "model/packages/package_setting.h"
#include "model/packages/package_stores.h"
#include "support/asset_folder.h"
#include "test_registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QQuickItem>
#include <QTest>

namespace {

// Builds a package whose exam contents keep the order of the ids, which matters to callers that
// take the first one. The id is 4 to match the PackageSetting that init creates. For example { 3,
// 1 } gives "Exam 3" at the front, then "Exam 1".
std::shared_ptr<Package> shellPackage(std::initializer_list<qint64> examContentIds,
                                      const QString &name = QStringLiteral("JAMB UTME"))
{
    auto package = std::make_shared<Package>();
    package->id = 4;
    package->display_name = name;
    for (qint64 id : examContentIds) {
        ExamContent content;
        content.id = id;
        content.exam_name = QStringLiteral("Exam %1").arg(id);
        package->exam_contents.push_back(content);
    }
    return package;
}

// Reduces the tabs to their keys, in order, so one QCOMPARE checks both which tabs exist and how
// they are sorted.
QStringList tabKeysOf(const QList<HomeTab> &tabs)
{
    QStringList keys;
    for (const HomeTab &tab : tabs)
        keys << tab.key;
    return keys;
}

// load opens this page directly, without the app root. Tests that check the current route or need
// the root view's dialog host go through openAppRoot or loadAppRoot instead.
const QString HomePageUrl = QStringLiteral("qrc:/BrightPath/Shell/home/HomePage.qml");

}

// The fixture owns all the state behind the global instances. Those instances are raw pointers
// into the members below, so a test must not let a view outlive its own function: cleanup destroys
// what the view was reading.
class TestHomeShell : public QObject
{
    Q_OBJECT

    std::unique_ptr<MemoryPackageStores> _stores;
    // Tests replace its package before loading a view; the expected tabs are computed from that
    // same package.
    std::unique_ptr<AppState> _appState;
    // Holds the shared page index, the pop flag and the theme. It is new for each test, so the
    // index starts at 0 unless the test changes it.
    std::unique_ptr<ShellState> _state;
    // The numbers and subjects the dashboard shows, and the record of subject choices saved
    // through it. Values are set before the view loads, except where a test checks that the page
    // follows a later change.
    std::unique_ptr<FakeDashboardSources> _dashboardSources;
    // A plain object that stands as the dialog host. Requests are accepted but nothing is drawn,
    // so a dialog counts as open until the test closes it through the service.
    QObject _dialogHost;
    // The URLs of requested dialogs in order of request, filled by the connection made in
    // initTestCase and emptied before each test.
    QStringList _openedDialogs;

    // Loads the home page in a window 720 high and returns once a layout exists, so callers can
    // look up items at once. The width decides the layout: 1280 gives the desktop one, 420 the
    // narrow one. The caller owns the view.
    std::unique_ptr<QmlView> load(int width, const QVariantMap &properties = {})
    {
        auto view = std::make_unique<QmlView>();
        view->window().resize(width, 720);
        // QVERIFY expands to a plain return, which does not compile in a function that returns a
        // value, so problems are printed here and the test's own checks fail afterwards.
        if (!view->load(HomePageUrl, properties))
            qWarning().noquote() << view->errors();
        // The layout is chosen once the window's width is known.
        QQuickItem *root = view->root();
        // The wait processes events while it polls the layout property, and the null check on root
        // ends in the warning below when the page did not load.
        if (!QTest::qWaitFor([root] { return root && root->property("layout").value<QQuickItem *>(); }))
            qWarning() << "The home page chose no layout";
        return view;
    }
    static QObject *find(QmlView &view, const QString &name) { return findDeep(view.root(), name); }
    // A package of two exam contents whose chooser takes the first at once, counting its uses.
    void chooseTheFirstExamContent(QStringList &asked)
    {
        // Exam content 3 is put first on purpose: an answer tied to 3 cannot be mistaken for the
        // id 1 that init uses.
        _appState->package = shellPackage({ 3, 1 });
        // The sources are read when the page asks, so this must come before load. The list is
        // passed by address and has to outlive the view; callers declare it first, so the view is
        // destroyed before it.
        ExamContentChooser::setDefaultSources(answeringChooser(_appState->package->exam_contents.front(), &asked));
    }
    // Clicks an item by object name. The name is the message of both checks, so a failure tells
    // which item was missing or could not be clicked.
    static void click(QmlView &view, const QString &name)
    {
        auto *item = qobject_cast<QQuickItem *>(find(view, name));
        QVERIFY2(item, qPrintable(name));
        QVERIFY2(clickItem(item), qPrintable(name));
    }
    // Reads the key of the tab a layout's loader holds. The loader belongs to one layout, so the
    // view must already show that layout: homeDesktopTab for the desktop, homeMobileTab for the
    // narrow one.
    static QString tabShown(QmlView &view, const char *loader)
    {
        return find(view, QString::fromLatin1(loader))->property("key").toString();
    }
    // The position of a tab in the running edition's list for the active package.
    int positionOf(const QString &key) const
    {
        // Calls the same function that tabPages checks, so positions stay right for whichever
        // edition the build carries. A tab the edition lacks gives -1.
        const QList<HomeTab> tabs = homeTabPages(PartnerParams::instance(), _appState->package.get());
        for (int i = 0; i < tabs.size(); ++i)
            if (tabs[i].key == key)
                return i;
        return -1;
    }

private slots:
    void initTestCase()
    {
        // Attached once for the whole run. The screenshot test detaches it for a while and must
        // attach it again at its end, since the tests and cleanupTestCase count on it.
        DialogService::instance().attachHost(&_dialogHost);
        connect(&DialogService::instance(), &DialogService::openRequested, this,
                [this](int, const QString &url, const QVariant &, bool) { _openedDialogs << url; });
    }
    void cleanupTestCase() { DialogService::instance().detachHost(&_dialogHost); }

    // Runs before each test and each data row. The order follows use: the instances are installed
    // only after their objects are filled, and all of it is in place before a test loads a view.
    void init()
    {
        _stores = std::make_unique<MemoryPackageStores>();
        _stores->subjects[1] = { { QStringLiteral("1"), QStringLiteral("English") } };
        _appState = std::make_unique<AppState>();
        _appState->package = shellPackage({ 1 });
        _appState->packageSetting = std::make_shared<PackageSetting>(4);
        // The global takes a raw pointer and the fixture keeps ownership, which is why cleanup
        // clears the instance before it frees the object.
        AppState::setInstance(_appState.get());
        _state = std::make_unique<ShellState>();
        ShellState::setInstance(_state.get());
        _dashboardSources = std::make_unique<FakeDashboardSources>();
        // With one subject stored the first-subjects prompt stays quiet. Tests that want the
        // prompt clear this list before loading.
        _dashboardSources->subjects = _stores->subjects[1];
        // The launch actions are tested on their own; here they find a first launch.
        BackgroundActionsHandler::Sources actions;
        actions.isFirstLaunch = [] { return true; };
        BackgroundActionsHandler::setDefaultSources(std::move(actions));
        _openedDialogs.clear();
    }

    void cleanup()
    {
        // Dialogs are closed while the app and shell state still exist, because closing one hands
        // a result to code that may read them. The loop covers dialogs stacked on each other.
        while (DialogService::instance().isDialogOpen())
            DialogService::instance().closeTop();
        // Drops sources that hold references to locals of the test that just ended, such as its
        // list of asked choices or its run counter.
        ExamContentChooser::setDefaultSources({});
        BackgroundActionsHandler::setDefaultSources({});
        _dashboardSources.reset();
        // The global pointers are cleared before the objects are destroyed, so nothing can reach a
        // freed state through them.
        ShellState::setInstance(nullptr);
        AppState::setInstance(nullptr);
        _state.reset();
        _appState.reset();
        _stores.reset();
    }

    // The tabs by edition and package: Forum needs the edition's forum and a package without exam
    // content 2; Tutor follows the edition.
    void tabPages_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QList<qint64>>("examContents"); // empty: no package
        QTest::addColumn<QStringList>("keys");
        // The Home tab's label is the package's display name, and "Home" when there is no package.
        QTest::addColumn<QString>("homeLabel");

        QTest::newRow("shipped edition") << "brightpath" << QList<qint64> { 1, 5 } << QStringList { "home", "profile" }
                                         << "JAMB UTME";
        QTest::newRow("default edition") << "tutorella" << QList<qint64> { 1, 3 }
                                         << QStringList { "home", "forum", "tutor", "profile" } << "JAMB UTME";
        // Differs from the row above only in the exam contents: 2 in place of 3 removes the forum
        // tab and leaves the others in order.
        QTest::newRow("default edition, package with exam content 2")
            << "tutorella" << QList<qint64> { 1, 2 } << QStringList { "home", "tutor", "profile" } << "JAMB UTME";
        QTest::newRow("tutors only") << "velora" << QList<qint64> { 1 } << QStringList { "home", "tutor", "profile" }
                                     << "JAMB UTME";
        QTest::newRow("forum only") << "orvaneacademy" << QList<qint64> { 3 }
                                    << QStringList { "home", "forum", "profile" } << "JAMB UTME";
        QTest::newRow("no package: Home, no forum")
            << "tutorella" << QList<qint64> {} << QStringList { "home", "tutor", "profile" } << "Home";
    }

    void tabPages()
    {
        QFETCH(QString, edition);
        QFETCH(QList<qint64>, examContents);
        QFETCH(QStringList, keys);
        QFETCH(QString, homeLabel);
        // Left null when the row lists no exam contents, so homeTabPages is tested with a null
        // package and not with an empty one.
        std::shared_ptr<Package> package;
        if (!examContents.isEmpty()) {
            package = shellPackage({});
            // The ids are known only at run time and cannot form an initializer list, so the
            // package is made empty and filled here.
            for (qint64 id : examContents) {
                ExamContent content;
                content.id = id;
                package->exam_contents.push_back(content);
            }
        }
        // Builds the edition by name, so all rows run in any build, whatever edition
        // PartnerParams::instance() returns.
        const QList<HomeTab> tabs = homeTabPages(*PartnerParams::make(edition), package.get());
        QCOMPARE(tabKeysOf(tabs), keys);
        QCOMPARE(tabs.first().label, homeLabel);
        QCOMPARE(tabs.last().label, QStringLiteral("Profile"));
    }

    // A shared page index beyond the tab list (it shrank) shows the Home tab in the desktop layout;
    // the rail lists every tab.
    void desktopClampsAStaleIndex()
    {
        // Any index past the end will do: the longest list in the tabPages rows has four tabs, so
        // 7 is beyond it.
        _state->changePageByIndex(7);
        auto view = load(1280);
        QVERIFY(find(*view, QStringLiteral("homeDesktopLayout")));
        QCOMPARE(tabShown(*view, "homeDesktopTab"), QStringLiteral("home"));
        QVERIFY(find(*view, QStringLiteral("mainPage")));
        // The expected entries come from the running edition, so the check holds for builds with
        // or without the forum and tutor tabs.
        for (const HomeTab &tab : homeTabPages(PartnerParams::instance(), _appState->package.get()))
            QVERIFY2(find(*view, QStringLiteral("desktopNavEntry_") + tab.key), qPrintable(tab.key));
        QCOMPARE(find(*view, QStringLiteral("homePackageHeading"))->property("text").toString(),
                 QStringLiteral("JAMB UTME"));
        QVERIFY(find(*view, QStringLiteral("sideDrawer")));
        QVERIFY(!find(*view, QStringLiteral("homeMobileLayout")));
    }

    // The wheel over the desktop drawer is the drawer's: it scrolls the drawer's list to its end,
    // and turning on there leaves the page beside it where it was.
    void theWheelOverTheDrawerStaysInTheDrawer()
    {
        auto view = load(1280);
        // The low height makes the drawer's list longer than its view. The root is sized with the
        // window so that list and page are laid out for 420 before anything is measured.
        view->window().resize(1280, 420);
        view->root()->setSize(QSizeF(1280, 420));
        auto *list = qobject_cast<QQuickItem *>(find(*view, QStringLiteral("sideDrawerList")));
        auto *tab = qobject_cast<QQuickItem *>(find(*view, QStringLiteral("homeDesktopTab")));
        QVERIFY(list && tab);
        QVERIFY(waitSettled(list));
        QVERIFY(waitSettled(tab));
        // The largest contentY the list can rest at. For instance, 700 of content in a list 400
        // high ends at 300. Zero or less would mean there is nothing to scroll and the test would
        // prove nothing.
        const qreal end = list->property("contentHeight").toReal() - list->height();
        QVERIFY2(end > 0, "the drawer's list fits: nothing to scroll");
        // The page's scroll positions before the wheel turns, compared again at the end. An empty
        // list would make that comparison pass without meaning, so it is refused below.
        const QList<qreal> resting =
            scrollPositions(view->root()->findChild<QQuickItem *>(QStringLiteral("platformLayoutBody")));
        QVERIFY2(!resting.isEmpty(), "the page beside the drawer does not scroll");
        // The bound of 40 turns keeps a list that does not move from looping forever; the
        // QTRY_COMPARE after it then reports the failure.
        for (int turn = 0; turn < 40 && list->property("contentY").toReal() < end; ++turn) {
            QVERIFY(turnWheelOver(list, -1));
            QVERIFY(waitPostedEvents());
        }
        QTRY_COMPARE(list->property("contentY").toReal(), end);
        // These turns start with the list already at its end, the point where a wheel event could
        // pass on to the page behind.
        for (int turn = 0; turn < 5; ++turn) {
            QVERIFY(turnWheelOver(list, -1));
            QVERIFY(waitPostedEvents());
        }
        QCOMPARE(scrollPositions(view->root()->findChild<QQuickItem *>(QStringLiteral("platformLayoutBody"))), resting);
        QVERIFY(screenshots::saveLightAndDark(*view, QStringLiteral("drawer_wheel_end")));
    }

    // The Profile entry of the rail sets the pop flag; the others leave it.
    void railEntries_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("popFlag");
        QTest::newRow("Profile") << "profile" << true;
        QTest::newRow("Home") << "home" << false;
        QTest::newRow("Tutor") << "tutor" << false;
    }

    void railEntries()
    {
        QFETCH(QString, key);
        QFETCH(bool, popFlag);
        // The Tutor row depends on the edition, so a missing tab skips the row.
        const int position = positionOf(key);
        if (position < 0)
            QSKIP("The edition of this build has no such tab");
        // Starts on a different tab, so the click has to change the index. With Home at 0 the
        // start is 1; for any other tab it is 0.
        _state->changePageByIndex(position == 0 ? 1 : 0);
        auto view = load(1280);
        click(*view, QStringLiteral("desktopNavEntry_") + key);
        QTRY_COMPARE(_state->pageIndex(), position);
        QCOMPARE(_state->popFlag(), popFlag);
        QCOMPARE(tabShown(*view, "homeDesktopTab"), key);
    }

    // The narrow layout starts at the route's index (an index beyond the list selects Home) and
    // leaves the shared page index alone; back from another tab selects Home first.
    void narrowLayout_data()
    {
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<int>("shown");
        // An invalid QVariant means the routeArgument property is not set at all, so the page
        // keeps its own default.
        QTest::newRow("no index") << QVariant() << 0;
        QTest::newRow("index 1") << QVariant(1) << 1;
        QTest::newRow("index beyond the list") << QVariant(5) << 0;
    }

    void narrowLayout()
    {
        QFETCH(QVariant, argument);
        QFETCH(int, shown);
        const QList<HomeTab> tabs = homeTabPages(PartnerParams::instance(), _appState->package.get());
        QVariantMap properties;
        if (argument.isValid())
            properties.insert(QStringLiteral("routeArgument"), argument);
        auto view = load(420, properties);
        QVERIFY(find(*view, QStringLiteral("homeMobileLayout")));
        QVERIFY(!find(*view, QStringLiteral("homeDesktopLayout")));
        // Compares with the running edition's list: index 1 is whichever tab comes second there,
        // while 5 is past the end and falls back to Home.
        QCOMPARE(tabShown(*view, "homeMobileTab"), tabs[shown].key);

        click(*view, QStringLiteral("bottomBarItem_profile"));
        QTRY_COMPARE(tabShown(*view, "homeMobileTab"), QStringLiteral("profile"));
        QCOMPARE(find(*view, QStringLiteral("homeAppBarTitle"))->property("text").toString(),
                 QStringLiteral("Profile"));
        // Still 0 although Profile is showing: the narrow layout keeps its own selection, and its
        // Profile item leaves the pop flag unset, unlike the desktop rail's.
        QCOMPARE(_state->pageIndex(), 0);
        QCOMPARE(_state->popFlag(), false);
        QObject *layout = find(*view, QStringLiteral("homeMobileLayout"));
        // An untyped QML function returns its value as a QVariant, so the return argument must be
        // declared as one. True means the layout used the back action itself.
        QVariant handled;
        QMetaObject::invokeMethod(layout, "goBack", Q_RETURN_ARG(QVariant, handled));
        QVERIFY(handled.toBool());
        QCOMPARE(tabShown(*view, "homeMobileTab"), QStringLiteral("home"));
        QCOMPARE(find(*view, QStringLiteral("homeAppBarTitle"))->property("text").toString(),
                 QStringLiteral("JAMB UTME"));
    }

    // The narrow layout's drawer closes when its entry opens a page, whatever the width below the
    // desktop's: the page it opened is in view, not under the drawer.
    void theDrawerClosesWhenItsEntryOpensAPage_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("420") << 420;
        QTest::newRow("600") << 600;
        QTest::newRow("800") << 800;
        // Just one pixel below 1024, the widest narrow case tried here.
        QTest::newRow("1023") << 1023;
    }

    void theDrawerClosesWhenItsEntryOpensAPage()
    {
        QFETCH(int, width);
        // The whole app root is needed because the drawer entry navigates through the router,
        // which has to show both pages.
        auto view = openAppRoot(QSize(width, 720));
        QVERIFY(view->root());
        Router::instance().push(QStringLiteral("/home"));
        QTRY_VERIFY(find(*view, QStringLiteral("homeMobileLayout")));
        QObject *drawer = find(*view, QStringLiteral("homeModalDrawer"));
        QVERIFY(drawer);
        click(*view, QStringLiteral("appBarMenuButton"));
        QTRY_VERIFY(drawer->property("opened").toBool());
        // The search starts at the drawer's own contentItem, so the click lands on the drawer's
        // entry and not on an item of the page.
        auto *entry = qobject_cast<QQuickItem *>(findDeep(drawer->property("contentItem").value<QObject *>(),
                                                          QStringLiteral("drawerEntry_studentProfiles")));
        QVERIFY(entry);
        QVERIFY(clickItem(entry));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/user-switcher-page"));
        // Waits for visible to turn false, which covers the closing animation; opened alone could
        // already be false while the drawer still covers part of the page.
        QTRY_VERIFY(!drawer->property("visible").toBool());
        QVERIFY(!drawer->property("opened").toBool());
        if (width == 800)
            screenshots::saveLightAndDark(*view, QStringLiteral("narrow_drawer_entry_opened_page"));
    }

    // The bell's badge: none at 0, the count from 1; the streak is dimmed at 0.
    void badgeAndStreak_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<qint64>("unread");
        QTest::addColumn<qint64>("streak");
        // The casts matter: QTest checks the type streamed into a row against its column, and a
        // bare 0 would be an int.
        QTest::newRow("desktop, nothing yet") << 1280 << qint64(0) << qint64(0);
        QTest::newRow("desktop, 12 unread, 3 days") << 1280 << qint64(12) << qint64(3);
        QTest::newRow("narrow, 12 unread, 0 days") << 420 << qint64(12) << qint64(0);
    }

    void badgeAndStreak()
    {
        QFETCH(int, width);
        QFETCH(qint64, unread);
        QFETCH(qint64, streak);
        _dashboardSources->unread = unread;
        _dashboardSources->streak = streak;
        auto view = load(width);
        QTRY_VERIFY(find(*view, QStringLiteral("notificationBadge")));
        auto *badge = qobject_cast<QQuickItem *>(find(*view, QStringLiteral("notificationBadge")));
        QTRY_COMPARE(badge->isVisible(), unread > 0);
        if (unread > 0)
            QCOMPARE(find(*view, QStringLiteral("notificationBadgeText"))->property("text").toString(),
                     QString::number(unread));
        QTRY_COMPARE(find(*view, QStringLiteral("streakCount"))->property("text").toString(), QString::number(streak));
        // The opacity depends on the streak alone: 0 days gives 0.65, and 3 days gives 1.0.
        QCOMPARE(find(*view, QStringLiteral("streakContent"))->property("opacity").toReal(), streak == 0 ? 0.65 : 1.0);
        QCOMPARE(find(*view, QStringLiteral("streakButton"))->property("accessibleLabel").toString(),
                 QStringLiteral("Open streak details. Current streak: %1 days").arg(streak));
    }

    // A study day recorded while the home page shows: the streak button follows without the page
    // being made again.
    void streakFollowsARecordedStudyDay()
    {
        auto view = load(1280);
        QTRY_COMPARE(find(*view, QStringLiteral("streakCount"))->property("text").toString(), QStringLiteral("0"));
        // A QPointer turns null when its object is destroyed, so if the page were rebuilt the
        // comparison below would fail even if the new button had the same address.
        QPointer<QObject> button = find(*view, QStringLiteral("streakButton"));
        // Stands in for storing the day: it raises the count the dashboard source will report. The
        // page shows 1 only if it reads the source again after the recording.
        FakeStudyDayRecorder recorder([this](StreakType, QDateTime) -> QCoro::Task<void> {
            ++_dashboardSources->streak;
            co_return;
        });
        awaitTask(RecordStreak().run(StreakType::exam));
        QTRY_COMPARE(find(*view, QStringLiteral("streakCount"))->property("text").toString(), QStringLiteral("1"));
        QCOMPARE(find(*view, QStringLiteral("streakButton")), button.data());
        QCOMPARE(find(*view, QStringLiteral("streakContent"))->property("opacity").toReal(), 1.0);
    }

    // A learner without subjects is asked for the exam content, then its subjects; the choice is
    // stored for that exam content through the shared preferred subjects, and the Home tab shows
    // it at once. With subjects stored nothing is asked.
    void firstSubjectPrompt_data()
    {
        QTest::addColumn<bool>("hasSubjects");
        QTest::newRow("no subjects yet") << false;
        QTest::newRow("subjects stored") << true;
    }

    void firstSubjectPrompt()
    {
        QFETCH(bool, hasSubjects);
        if (!hasSubjects)
            _dashboardSources->subjects.clear();
        QStringList asked;
        chooseTheFirstExamContent(asked);
        auto view = load(1280);
        if (hasSubjects) {
            // The Home tab shows the stored subjects, which the prompt has read too.
            QTRY_VERIFY(itemNamed(view->root(), QStringLiteral("subjectChip_1"), ItemVisibility::VisibleOnly));
            // Gives a late prompt the chance to appear before the test claims that none did.
            QVERIFY(waitPostedEvents());
            QCOMPARE(asked.size(), 0);
            QVERIFY(_openedDialogs.isEmpty());
            return;
        }
        QTRY_COMPARE(_openedDialogs, QStringList { "qrc:/BrightPath/Content/chooser/SelectUserSubjectsDialog.qml" });
        QCOMPARE(asked.size(), 1);
        // The result has the form the dialog hands back, a list of maps with id and code. It
        // should be saved as the pair "21", "Physics".
        const QVariantList chosen { QVariantMap { { QStringLiteral("id"), QStringLiteral("21") },
                                                  { QStringLiteral("code"), QStringLiteral("Physics") } } };
        DialogService::instance().closeTop(chosen);
        const SubjectChoices physics { { QStringLiteral("21"), QStringLiteral("Physics") } };
        QTRY_COMPARE(_dashboardSources->saved.size(), std::size_t(1));
        // The saved exam content is 3, the first of the package { 3, 1 }, which shows that the
        // chooser's answer was carried through to the store.
        QCOMPARE(_dashboardSources->saved[0], std::make_pair(physics, qint64(3)));
        QTRY_VERIFY(itemNamed(view->root(), QStringLiteral("subjectChip_21"), ItemVisibility::VisibleOnly));
    }

    // A layout built while the first-subjects prompt is open (the window crossing the breakpoint)
    // asks nothing more; once the prompt is answered, the learner is not asked again.
    void aLayoutBuiltDuringThePromptAsksNothingMore()
    {
        _dashboardSources->subjects.clear();
        QStringList asked;
        chooseTheFirstExamContent(asked);
        auto view = load(1280);
        QTRY_COMPARE(_openedDialogs.size(), 1);
        // Goes from 1280 to 800 with the dialog still open, so the narrow layout is created while
        // the first answer is pending.
        view->window().resize(800, 720);
        QTRY_VERIFY(find(*view, QStringLiteral("homeMobileLayout")));
        QVERIFY(waitPostedEvents());
        const QVariantList chosen { QVariantMap { { QStringLiteral("id"), QStringLiteral("21") },
                                                  { QStringLiteral("code"), QStringLiteral("Physics") } } };
        DialogService::instance().closeTop(chosen);
        QTRY_COMPARE(_dashboardSources->saved.size(), std::size_t(1));
        // Posted events run once more after the save, so a second prompt triggered by the answer
        // would show up in the counts below.
        QVERIFY(waitPostedEvents());
        QCOMPARE(asked.size(), 1);
        QCOMPARE(_openedDialogs.size(), 1);
        QVERIFY(!DialogService::instance().isDialogOpen());
    }

    // Each new home page starts the launch actions, one second after it opened.
    void eachHomePageStartsTheLaunchActions()
    {
        int runs = 0;
        BackgroundActionsHandler::Sources actions;
        // Called once for each run of the launch actions, so it serves as the counter. It captures
        // a local by reference, which holds because cleanup replaces these sources before the next
        // test.
        actions.isFirstLaunch = [&runs] {
            ++runs;
            return true;
        };
        BackgroundActionsHandler::setDefaultSources(std::move(actions));
        // Must exist before the pages load, so that their timers run on fake time and move only
        // through advance.
        FakeTimerFactory timers;
        auto first = load(1280);
        auto second = load(420);
        // At 999 ms neither page has run its actions; one more millisecond reaches the full second
        // and both have, giving 2.
        timers.advance(std::chrono::milliseconds(999));
        QCOMPARE(runs, 0);
        timers.advance(std::chrono::milliseconds(1));
        QTRY_COMPARE(runs, 2);
    }

    // Pictures of the home shell when BP_SCREENSHOT_DIR names a folder (run under Xvfb for
    // faithful Material backgrounds), light and dark: the desktop layout at 1280 x 720, the
    // first-subject dialog, and the narrow layout 420 wide with its drawer open.
    void screenshots()
    {
        // A name before :: is looked up among namespaces and types only, so this slot's own name
        // does not hide the screenshots namespace.
        if (!screenshots::wanted())
            QSKIP("BP_SCREENSHOT_DIR not set");
        // The drawn logos of the build.
        const QString build =
            qEnvironmentVariable("BP_BUILD_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
        useAssetFolder(build + QStringLiteral("/data"));
        DialogService::instance().detachHost(&_dialogHost); // the root view's host shows them
        // Supplies the subjects the dialog lists, numbered from 1, so the picture has six entries
        // without a course store.
        SelectUserSubjectsController::setDefaultSources({ [](qint64) -> QCoro::Task<std::vector<Course>> {
            std::vector<Course> courses;
            const char *codes[] = { "English", "Mathematics", "Physics", "Chemistry", "Biology", "Economics" };
            qint64 id = 1;
            for (const char *code : codes)
                courses.emplace_back(id++, QString::fromLatin1(code));
            co_return courses;
        } });
        _dashboardSources->unread = 12;
        _dashboardSources->streak = 4;
        _appState->activeProfile = User(QStringLiteral("Ada Obi"), QStringLiteral("0801"), QStringLiteral("ada"));
        for (const char *mode : { "light", "dark" }) {
            const QString suffix = QLatin1Char('_') + QLatin1String(mode) + QStringLiteral(".png");
            // The mode is set both in the theme and in the shell state, so the two agree when the
            // root view loads.
            Theme::instance().setModeName(QString::fromLatin1(mode));
            _state->setTheme(QLatin1String(mode) == QLatin1String("dark") ? ThemeMode::dark : ThemeMode::light);
            {
                auto view = std::make_unique<QmlView>();
                view->window().resize(1280, 720);
                QVERIFY2(loadAppRoot(*view, QString()), qPrintable(view->errors()));
                Router::instance().push(QStringLiteral("/home"));
                QVERIFY(waitSettled(view->root()));
                QVERIFY(waitSettled(Router::instance().currentItem()));
                QVERIFY(view->grab(screenshots::path(QStringLiteral("home_desktop") + suffix)));
            }
            {
                // An empty subject list makes the prompt open, and the chooser answers at once so
                // that the subjects dialog is the one pictured.
                _dashboardSources->subjects.clear();
                ExamContentChooser::setDefaultSources(answeringChooser(_appState->package->exam_contents.front()));
                auto view = std::make_unique<QmlView>();
                view->window().resize(1280, 720);
                QVERIFY(loadAppRoot(*view, QString()));
                Router::instance().push(QStringLiteral("/home"));
                QTRY_VERIFY(DialogService::instance().isDialogOpen());
                QVariant shown;
                QVERIFY(QMetaObject::invokeMethod(findDeep(view->root(), QStringLiteral("dialogHost")), "topDialog",
                                                  Q_RETURN_ARG(QVariant, shown)));
                QObject *dialog = shown.value<QObject *>();
                QVERIFY(dialog);
                QTRY_VERIFY(dialog->property("opened").toBool());
                // The parent of contentItem is the item that holds the whole popup, frame
                // included, so waiting on it covers the dialog's opening as well as its content.
                QVERIFY(waitSettled(dialog->property("contentItem").value<QQuickItem *>()->parentItem()));
                QVERIFY(waitSettled(Router::instance().currentItem()));
                QVERIFY(view->grab(screenshots::path(QStringLiteral("first_subject_dialog") + suffix)));
                // The dialog is closed and the fakes are put back before the next block, otherwise
                // the prompt would open again over the narrow layout's pictures.
                while (DialogService::instance().isDialogOpen())
                    DialogService::instance().closeTop();
                ExamContentChooser::setDefaultSources({});
                _dashboardSources->subjects = { { QStringLiteral("1"), QStringLiteral("English") } };
            }
            {
                auto view = std::make_unique<QmlView>();
                view->window().resize(420, 760);
                QVERIFY(loadAppRoot(*view, QString()));
                // The root is given the window's narrow size directly, so the narrow layout is in
                // place before the route is pushed.
                view->root()->setSize(QSizeF(420, 760));
                Router::instance().push(QStringLiteral("/home"));
                QVERIFY(waitSettled(view->root()));
                QVERIFY(waitSettled(Router::instance().currentItem()));
                QVERIFY(view->grab(screenshots::path(QStringLiteral("home_narrow") + suffix)));
                QObject *drawer = findDeep(view->root(), QStringLiteral("homeModalDrawer"));
                QVERIFY(drawer);
                QMetaObject::invokeMethod(drawer, "open");
                QTRY_VERIFY(drawer->property("opened").toBool());
                QVERIFY(waitSettled(view->root()));
                QVERIFY(view->grab(screenshots::path(QStringLiteral("home_narrow_drawer") + suffix)));
            }
        }
        // The theme, the subjects sources and the dialog host are not rebuilt by init, so this
        // test restores them itself.
        Theme::instance().setModeName(QStringLiteral("light"));
        SelectUserSubjectsController::setDefaultSources({});
        DialogService::instance().attachHost(&_dialogHost);
    }
};

// The class is declared with Q_OBJECT in a .cpp file, so its moc output has to be included after
// it; without that the meta-object code is missing and the test does not link.
BP_TEST_MAIN(TestHomeShell)
#include "test_home_shell.moc"
