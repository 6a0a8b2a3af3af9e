/*
 * Checks the side drawer from two sides: SideDrawerMenu is asked directly for its entries and told
 * to act on a key, and the QML drawer is loaded and tapped. Every test and data row runs on
 * preferences, an AppState and a ShellState made anew in init() and registered as the global
 * instances, which cleanup() unregisters again. Actions are observed through what they leave
 * behind: the router's stack, the last message, the clipboard, a recording link opener and
 * callbacks put in place of the shared study destinations. Most of these are process-wide, so a
 * test that replaces one has to put it back for the next.
 */
#include "answering_chooser.h"
#include "app_root.h"
#include "await_task.h"
#include "qml_items.h"
#include "qml_view.h"
#include "recording_link_opener.h"
#include "temporary_prefs.h"
#include "core/custom/custom_param.h"
#include "core/dialogs/dialog_service.h"
#include "shell/home/side_drawer_menu.h"
#include "shell/home/study_destinations.h"
#include "core/partners/partner_params.h"
#include "core/routes/route_generator.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/state/shell_state.h"
#include "core/theme/app_theme.h"
#include "fake_desktop_appearance.h"
#include "content/chooser/exam_content_chooser.h"
#include "core/util/message_service.h"
#include "model/packages/package.h"
#include "storage/boxes/box_store.h"
#include "storage/prefs/pref_service.h"
#include "test_registry.h"
#include "test_routes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Makes a package with a fixed id and name, so that tests differ only in the exam content ids and
// the theory flag. The name matters: the text expected from "Share" contains "WAEC SSCE". The exam
// contents carry nothing but their ids, and an empty list gives a package without any.
std::shared_ptr<Package> drawerPackage(const QList<qint64> &examContentIds, bool hasTheory = false)
{
    auto package = std::make_shared<Package>();
    package->id = 4;
    package->display_name = QStringLiteral("WAEC SSCE");
    package->has_theory = hasTheory;
    for (qint64 id : examContentIds) {
        ExamContent content;
        content.id = id;
        package->exam_contents.push_back(content);
    }
    return package;
}

// Keeps the order of the entries, because entries() checks which key comes first as well as which
// keys are there.
QStringList entryKeysOf(const QList<DrawerEntry> &entries)
{
    QStringList keys;
    for (const DrawerEntry &entry : entries)
        keys << entry.key;
    return keys;
}

}

// The global AppState and ShellState are raw pointers into the unique_ptr members here, so the
// objects must stay alive for as long as they are registered.
class TestSideDrawer : public QObject
{
    Q_OBJECT

    // Routes whose pages are not under test here show the placeholder page.
    std::optional<TestRoutes> _standIns;

    // Owns the preference service that _prefs points into.
    std::unique_ptr<TemporaryPrefs> _box;
    // Not owned; valid only between init() and cleanup().
    PrefService *_prefs = nullptr;
    std::unique_ptr<AppState> _appState;
    std::unique_ptr<ShellState> _state;

private slots:
    // Runs once for the whole class. The placeholders stay in place between tests, and
    // entryActions() recognises the package picker by the placeholder's pageName property.
    void initTestCase()
    {
        // The drawer's destinations are under test, not the pages themselves.
        _standIns.emplace(QStringList { QStringLiteral("/home"), QStringLiteral("/select-package-page") });
    }

    // Qt Test calls this before each data row too, not just before each test function, so a row
    // never sees preferences or state stored by the row before.
    void init()
    {
        _box = std::make_unique<TemporaryPrefs>();
        _prefs = &_box->prefs;
        _appState = std::make_unique<AppState>();
        // Exam content 3 is what entryActions() builds on: its chooser is set up with 3, the
        // preferred subjects are saved with 3, and the expected texts read "flash cards 3" and
        // "performance 3".
        _appState->package = drawerPackage({ 3 });
        AppState::setInstance(_appState.get());
        _state = std::make_unique<ShellState>();
        ShellState::setInstance(_state.get());
        // The preference store switches the running theme as the start-up wires it.
        _prefs->setThemeApplier([this](ThemeMode mode) { _state->setTheme(mode); });
        // A stored theme travels from the preference service to ShellState, and from there by this
        // signal to Theme, which is what themeSwitch() finally reads. The sender is the ShellState
        // of this test, so destroying it in cleanup() also removes the connection; otherwise one
        // would pile up on the Theme singleton per test.
        connect(_state.get(), &ShellState::themeModeChanged, &Theme::instance(),
                [this] { Theme::instance().setModeName(_state->themeModeText()); });
    }

    void cleanup()
    {
        // A test that stops at a failed check can leave dialogs open in the shared service, so
        // they are closed until none is left.
        while (DialogService::instance().isDialogOpen())
            DialogService::instance().closeTop();
        // Theme outlives the test, so a row that ended in dark mode would otherwise colour the
        // next one. This has to come before _state is destroyed only in the sense that nothing
        // here goes through ShellState: the mode is set on Theme directly.
        Theme::instance().setModeName(QStringLiteral("light"));
        // The global pointers are cleared before the objects they point to are destroyed, so no
        // code can reach a dead instance through them.
        ShellState::setInstance(nullptr);
        AppState::setInstance(nullptr);
        _state.reset();
        _appState.reset();
        // Cleared before its owner is destroyed on the next line.
        _prefs = nullptr;
        _box.reset();
    }

    // Which entries the drawer lists, by window width, edition and package (its exam contents and
    // whether it has theory papers).
    void entries_data()
    {
        // The rows must stream their values in the order of these columns; theory comes last,
        // after the two key lists. Plain literals such as "brightpath" fit a QString column
        // because Qt Test converts them.
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QList<qint64>>("examContents");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<bool>("theory");

        // Used as the present list at 1023 and as the absent list at 1024, so the two rows pin the
        // same keys to opposite sides of the limit.
        const QStringList narrowOnly { "reminderSettings", "rateUs" };
        QTest::newRow("1024: Home, no reminder or rating")
            << 1024.0 << "brightpath" << QList<qint64> { 5 } << QStringList { "home" } << narrowOnly << false;
        QTest::newRow("1023: reminder and rating, no Home")
            << 1023.0 << "brightpath" << QList<qint64> { 5 } << narrowOnly << QStringList { "home" } << false;
        QTest::newRow("shipped edition: no Forum")
            << 1280.0 << "brightpath" << QList<qint64> { 1 } << QStringList {} << QStringList { "forum" } << false;
        // Differs from the row above only in the edition, so the edition alone decides about the
        // Forum here.
        QTest::newRow("default edition: Forum")
            << 1280.0 << "tutorella" << QList<qint64> { 1 } << QStringList { "forum" } << QStringList {} << false;
        // Content 1 is kept from the row above and 2 is added: the presence of 2 removes the Forum
        // even though 1 alone shows it.
        QTest::newRow("default edition, exam content 2: no Forum")
            << 1280.0 << "tutorella" << QList<qint64> { 1, 2 } << QStringList {} << QStringList { "forum" } << false;
        QTest::newRow("exam content 1: Career Guide")
            << 1280.0 << "brightpath" << QList<qint64> { 1 } << QStringList { "careerGuide" }
            << QStringList { "theoryResults" } << false;
        QTest::newRow("exam content 3: Theory Results History")
            << 1280.0 << "brightpath" << QList<qint64> { 3 } << QStringList { "theoryResults" }
            << QStringList { "careerGuide" } << true;
        QTest::newRow("neither") << 1280.0 << "brightpath" << QList<qint64> { 5 } << QStringList {}
                                 << QStringList { "careerGuide", "theoryResults" } << false;
        // The theory flag is enough without exam content 3, and the Career Guide of content 1
        // stays beside it.
        QTest::newRow("UTME with theory papers: Theory Results History too")
            << 1280.0 << "brightpath" << QList<qint64> { 1, 5 } << QStringList { "careerGuide", "theoryResults" }
            << QStringList {} << true;
        // Same content as the earlier row for 3 but with the theory flag off, which shows that the
        // id by itself does not bring the entry.
        QTest::newRow("exam content 3 without theory papers")
            << 1280.0 << "brightpath" << QList<qint64> { 3 } << QStringList {} << QStringList { "theoryResults" }
            << false;
    }

    void entries()
    {
        QFETCH(double, width);
        QFETCH(QString, edition);
        QFETCH(QList<qint64>, examContents);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QFETCH(bool, theory);
        const auto package = drawerPackage(examContents, theory);
        // The name passed here comes back in the title "About Brightpath". With false as the last
        // argument the final entry is titled "Dark Mode", the mode the switch would lead to.
        const QList<DrawerEntry> entries = SideDrawerMenu::entries(width, *PartnerParams::make(edition), package.get(),
                                                                   QStringLiteral("Brightpath"), false);
        const QStringList keys = entryKeysOf(entries);
        // The key is given as the failure message, since a row can list several. An empty list
        // checks nothing, so rows use it for the side they do not care about.
        for (const QString &key : present)
            QVERIFY2(keys.contains(key), qPrintable(key));
        for (const QString &key : absent)
            QVERIFY2(!keys.contains(key), qPrintable(key));
        // The fixed frame: Home first when present, the theme switch last, "About" with the name.
        QCOMPARE(keys.first(), width >= 1024 ? QStringLiteral("home") : QStringLiteral("otherPackages"));
        QCOMPARE(entries.last().title, QStringLiteral("Dark Mode"));
        QCOMPARE(entries.at(entries.size() - 2).title, QStringLiteral("About Brightpath"));
        // Home carries the index of its tab, 0. At 1023 the first entry is otherPackages, which
        // belongs to no tab and has -1.
        QCOMPARE(entries.first().pageIndex, width >= 1024 ? 0 : -1);
    }

    // Below 600 a tap closes the drawer before the entry acts; from 600 it stays open.
    void tapClosesTheDrawerOnlyBelow600_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("closes");
        // The two widths sit on either side of the limit: 599 must ask to close, 600 must not.
        QTest::newRow("599") << 599 << true;
        QTest::newRow("600") << 600 << false;
    }

    void tapClosesTheDrawerOnlyBelow600()
    {
        QFETCH(int, width);
        QFETCH(bool, closes);
        QmlView view;
        // The width is set before the drawer is loaded, so its first layout already has the width
        // under test.
        view.window().resize(width, 1300);
        QVERIFY2(view.load(QStringLiteral("qrc:/BrightPath/Shell/home/SideDrawer.qml")), qPrintable(view.errors()));
        view.root()->setHeight(1300);
        // The string form of the signal is needed because closeRequested is not a member of the
        // C++ type that root() returns. The spy has to exist before the tap to count it.
        QSignalSpy closeRequests(view.root(), SIGNAL(closeRequested()));
        // Waits until the entry has been made; only then is it looked up again for the click.
        QTRY_VERIFY(findDeep(view.root(), QStringLiteral("drawerEntry_share")));
        auto *share = qobject_cast<QQuickItem *>(findDeep(view.root(), QStringLiteral("drawerEntry_share")));
        QVERIFY(clickItem(share));
        // Read without waiting, so the request must have been sent by the time the click returns.
        QCOMPARE(closeRequests.size(), closes ? 1 : 0);
        // "Share" puts the text on the clipboard: the desktop has no share sheet.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral(
                     "Learn and get yourself prepared for WAEC SSCE examination with this wonderful CBT software.\n"
                     "Download the app on playstore: "));
        QCOMPARE(MessageService::instance().lastMessage().value(QStringLiteral("message")).toString(),
                 QStringLiteral("Copied to the clipboard"));
        // The preferred width changes at the same limit: 240 at 599, 249 at 600.
        QCOMPARE(view.root()->property("implicitWidth").toReal(), width < 600 ? 240.0 : 249.0);
    }

    // What an entry does: a route, a page, a message, a link or one of the destinations the Home
    // tab shares (recorded here); the package picker shows its placeholder here.
    void entryActions_data()
    {
        // An empty pageName, page or message means that the property is not checked. An empty
        // destination or link is a real expectation: no shared destination may have opened, and no
        // link may have been handed over.
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("subjects");       // the learner has preferred subjects
        QTest::addColumn<QString>("route");       // the topmost route afterwards
        QTest::addColumn<QString>("pageName");    // of a placeholder page, when one is expected
        QTest::addColumn<QString>("page");        // objectName of the page on top, when one is expected
        QTest::addColumn<QString>("destination"); // the shared destination opened, when one is expected
        QTest::addColumn<QString>("message");     // the last message, when one is expected
        QTest::addColumn<QString>("link");        // part of the link handed over, when one is expected

        QTest::newRow("Student Profiles") << "studentProfiles" << false << "/user-switcher-page"
                                          << ""
                                          << ""
                                          << ""
                                          << ""
                                          << "";
        QTest::newRow("Feedback") << "feedback" << false << "/feedback-page"
                                  << ""
                                  << ""
                                  << ""
                                  << ""
                                  << "";
        QTest::newRow("Saved Results") << "savedResults" << false << "/list-saved-result-page"
                                       << ""
                                       << ""
                                       << ""
                                       << ""
                                       << "";
        QTest::newRow("Progress Report") << "progressReport" << false << "/progress-report"
                                         << ""
                                         << ""
                                         << ""
                                         << ""
                                         << "";
        QTest::newRow("Bookmarks") << "bookmarks" << false << "/list-bookmarked-questions-page"
                                   << ""
                                   << ""
                                   << ""
                                   << ""
                                   << "";
        QTest::newRow("Notifications") << "notifications" << false << "/notifications-page"
                                       << ""
                                       << ""
                                       << ""
                                       << ""
                                       << "";
        QTest::newRow("Reminder Settings") << "reminderSettings" << false << "/practice-reminder-settings"
                                           << ""
                                           << ""
                                           << ""
                                           << ""
                                           << "";
        QTest::newRow("Contact Us") << "contactUs" << false << "/contact-us-page"
                                    << ""
                                    << ""
                                    << ""
                                    << ""
                                    << "";
        QTest::newRow("About") << "about" << false << "/about-page"
                               << ""
                               << ""
                               << ""
                               << ""
                               << "";
        // This route shows its real page, identified by objectName, and not a placeholder.
        QTest::newRow("Theory Results History") << "theoryResults" << false << "/list-theory-saved-result-page"
                                                << ""
                                                << "listTheorySavedResult"
                                                << ""
                                                << ""
                                                << "";
        QTest::newRow("Rate Us: no in-app rating here") << "rateUs" << false << "/home"
                                                        << ""
                                                        << ""
                                                        << ""
                                                        << "Please head over to the App Store and give us a 5 star"
                                                        << "";
        // Together with the next row this covers both sides of the subjects check: without
        // subjects a message appears and no destination opens, with them "readiness" opens.
        QTest::newRow("Readiness Checker without subjects") << "readinessChecker" << false << "/home"
                                                            << ""
                                                            << ""
                                                            << ""
                                                            << "Kindly update your profile with your subjects."
                                                            << "";
        QTest::newRow("Readiness Checker with subjects") << "readinessChecker" << true << "/home"
                                                         << ""
                                                         << ""
                                                         << "readiness"
                                                         << ""
                                                         << "";
        // The number is the id of the chosen exam content, appended by the callback in
        // entryActions().
        QTest::newRow("Flash Card") << "flashCard" << false << "/home"
                                    << ""
                                    << ""
                                    << "flash cards 3"
                                    << ""
                                    << "";
        QTest::newRow("Analyze Performance") << "analyzePerformance" << false << "/home"
                                             << ""
                                             << ""
                                             << "performance 3"
                                             << ""
                                             << "";
        QTest::newRow("Other Packages") << "otherPackages" << false << "/select-package-page"
                                        << "SelectPackagePage"
                                        << ""
                                        << ""
                                        << ""
                                        << "";
        // The space after Hello is percent-encoded, as it stands inside a link; the check appends
        // the application name to this text.
        QTest::newRow("Chat Us") << "chatUs" << false << "/home"
                                 << ""
                                 << ""
                                 << ""
                                 << ""
                                 << "text=Hello%20";
    }

    void entryActions()
    {
        QFETCH(QString, key);
        QFETCH(bool, subjects);
        QFETCH(QString, route);
        QFETCH(QString, pageName);
        QFETCH(QString, page);
        QFETCH(QString, destination);
        QFETCH(QString, message);
        QFETCH(QString, link);
        awaitTask(_prefs->saveActiveUserId(QStringLiteral("usr_1")));
        // Saved with the id of the package's only exam content, 3. Rows without subjects leave the
        // package as init() made it.
        if (subjects)
            awaitTask(_appState->package->saveUserSubjects({ { QStringLiteral("1"), QStringLiteral("English") } }, 3));
        // Made before the entry is triggered and kept to the end of the test, so that a link is
        // recorded here.
        RecordingLinkOpener opener;
        QStringList subtitles;
        // Collects the subtitle of each request to choose, which later shows both that the chooser
        // was asked once and for which purpose.
        ExamContentChooser::setDefaultSources(answeringChooser(3, &subtitles));
        QString opened;
        // These callbacks write to the local variable opened by reference, so they must not stay
        // registered after this function ends.
        StudyDestinations::Sources destinations;
        destinations.flashCards = [&opened](const ExamContent &content) {
            opened = QStringLiteral("flash cards ") + QString::number(content.id);
        };
        destinations.coursePerformance = [&opened](const ExamContent &content) {
            opened = QStringLiteral("performance ") + QString::number(content.id);
        };
        // Takes no exam content, so the expected text has no id, unlike the other two.
        destinations.scorePrediction = [&opened] { opened = QStringLiteral("readiness"); };
        StudyDestinations::setDefaultSources(std::move(destinations));
        // Runs on every way out, including the early return of a failed check. It is declared
        // after opened and is therefore destroyed first, so the callbacks are gone before the
        // variable they refer to.
        const auto forgetDestinations = qScopeGuard([] { StudyDestinations::setDefaultSources({}); });
        MessageService::instance().showGlobal(QString()); // forget earlier messages
        QmlView root;
        QVERIFY(loadAppRoot(root, QString()));
        Router::instance().push(QStringLiteral("/home"));

        // The menu is a temporary that is gone when this statement ends, so work that finishes
        // later has to go on without it. That is also why the results below are polled for.
        SideDrawerMenu().trigger(key);
        // Rows that expect "/home" pass here at once, since that page is already on top; what
        // proves their action is the destination, message or link checked further down.
        QTRY_COMPARE(Router::instance().currentRouteName(), route);
        if (!pageName.isEmpty())
            QTRY_COMPARE(Router::instance().currentItem()->property("pageName").toString(), pageName);
        if (!page.isEmpty())
            QTRY_COMPARE(Router::instance().currentItem()->objectName(), page);
        QTRY_COMPARE(opened, destination);
        if (!message.isEmpty())
            QTRY_COMPARE(MessageService::instance().lastMessage().value(QStringLiteral("message")).toString(), message);
        ExamContentChooser::setDefaultSources({});
        // Both entries go through the chooser. Comparing with a list of one also fails if the
        // chooser was asked twice or not at all.
        if (key == QLatin1String("flashCard") || key == QLatin1String("analyzePerformance"))
            QCOMPARE(subtitles,
                     QStringList { key == QLatin1String("flashCard") ? QStringLiteral("Flash Card Exercise")
                                                                     : QStringLiteral("Performance Analysis") });
        // Only "Chat Us" gives a link, and it must give exactly one, containing "text=Hello%20"
        // directly followed by the application name.
        if (!link.isEmpty()) {
            QCOMPARE(opener.opened.size(), 1);
            QVERIFY2(opener.sent().first().contains(link + CustomParam::instance().appName()),
                     qPrintable(opener.sent().first()));
        } else {
            // Applies to the other rows, "Rate Us" among them: it shows its message and opens no
            // link.
            QVERIFY(opener.opened.isEmpty());
        }
    }

    // The Home entry shows the Home tab of the desktop layout.
    void homeEntrySelectsTheHomeTab()
    {
        // Moves away from the Home tab first, since the index could otherwise be 0 without the
        // entry having done anything.
        _state->changePageByIndex(2);
        SideDrawerMenu().trigger(QStringLiteral("home"));
        QCOMPARE(_state->pageIndex(), 0);
    }

    // The switch stores the mode opposite to the one shown and leaves a new home page as the only
    // page; a stored "system" on a dark desktop counts as dark.
    void themeSwitch_data()
    {
        // label is the title of the switch before it is used, so it names the mode on offer;
        // expected is the mode in storage afterwards.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("desktopDark");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("expected");

        QTest::newRow("light to dark") << "light" << false << true << "Dark Mode"
                                       << "dark";
        QTest::newRow("dark to light") << "dark" << false << true << "Light Mode"
                                       << "light";
        // The stored "system" is shown as dark here, so the switch offers light and stores "light"
        // itself, no longer "system".
        QTest::newRow("system on a dark desktop to light") << "system" << true << true << "Light Mode"
                                                           << "light";
        QTest::newRow("system on a light desktop to dark") << "system" << false << true << "Dark Mode"
                                                           << "dark";
        // The label still offers the other mode, but the stored "dark" must survive the refusal.
        QTest::newRow("cancelled") << "dark" << false << false << "Light Mode"
                                   << "dark";
    }

    void themeSwitch()
    {
        QFETCH(QString, stored);
        QFETCH(bool, desktopDark);
        QFETCH(bool, confirm);
        QFETCH(QString, label);
        QFETCH(QString, expected);
        // Stands in for the desktop before the theme is stored, so that "system" is resolved
        // against desktopDark and not against the machine running the test.
        const FakeDesktopAppearance desktop(std::nullopt, desktopDark);
        // The name is dereferenced without a check, so the stored column may hold only names that
        // themeModeFromName() knows.
        awaitTask(_prefs->saveActiveTheme(*themeModeFromName(stored)));

        QmlView root;
        QVERIFY2(loadAppRoot(root, QString()), qPrintable(root.errors()));
        Router::instance().push(QStringLiteral("/home"));
        // A second page on the stack makes the outcomes distinct: a confirmed switch leaves
        // "/home" alone, a cancelled one keeps both.
        Router::instance().push(QStringLiteral("/about-page"));
        SideDrawerMenu menu;
        // Read before the switch, while the stored mode still applies. The theme switch is the
        // last entry, as entries() also checks.
        const QVariantList entries = menu.entriesFor(1280);
        QCOMPARE(entries.last().toMap().value(QStringLiteral("title")).toString(), label);

        // A bare object takes the place of the dialog host; no dialog is drawn, and the handler
        // below answers instead. It is detached before it goes out of scope, and no check stands
        // in between that could return early and leave it attached.
        QObject host;
        DialogService::instance().attachHost(&host);
        QVariantMap asked;
        auto answer = connect(&DialogService::instance(), &DialogService::openRequested, this,
                              [&asked, confirm](int id, const QString &, const QVariant &properties, bool) {
                                  asked = properties.toMap();
                                  // The answer is posted to the event loop, so the dialog closes
                                  // after openRequested has been delivered, not from inside the
                                  // signal. The id and the answer are copied because the handler
                                  // has returned by then.
                                  QTimer::singleShot(0, &DialogService::instance(),
                                                     [id, confirm] { DialogService::instance().close(id, confirm); });
                              });
        // Completes only once the dialog is answered, so the event loop has to run meanwhile for
        // the posted answer to arrive.
        awaitTask(menu.switchTheme());
        // The handler refers to the local variable asked, while its context object, the test,
        // lives on; left connected, it would also answer dialogs of later tests.
        disconnect(answer);
        DialogService::instance().detachHost(&host);

        // If no dialog had been requested, asked would still be empty and this comparison would
        // fail, so it also proves that the question was put.
        QCOMPARE(asked.value(QStringLiteral("title")).toString(), QStringLiteral("Change theme mode?"));
        QCOMPARE(asked.value(QStringLiteral("message")).toString(),
                 QStringLiteral("Switch the app to the other color mode?"));
        QCOMPARE(asked.value(QStringLiteral("continueLabel")).toString(), QStringLiteral("Change theme"));
        // Read back from the preference service, so this checks what was stored and not merely
        // what is shown.
        QCOMPARE(themeModeName(awaitTask(_prefs->getActiveTheme())), expected);
        QCOMPARE(Router::instance().routeNames(),
                 confirm ? QStringList { "/home" } : (QStringList { "/home", "/about-page" }));
        // Checks the running theme as well, which a confirmed switch reaches through the wiring in
        // init().
        if (confirm)
            QCOMPARE(Theme::instance().dark(), expected == QLatin1String("dark"));
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its generated meta-object code has to be
// included after it.
BP_TEST_MAIN(TestSideDrawer)
#include "test_side_drawer.moc"
