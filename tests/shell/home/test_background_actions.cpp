/*
 * Drives BackgroundActionsHandler through its launch chain with scripted answers, a fake clock and
 * a temporary preference store, and checks which action wins and what was asked on the way.
 * Questions such as a pending exam or a rating prompt come from the sources given to each handler,
 * while the dialogs and the update check come from defaults installed before each test. Both sides
 * write to one shared tally, which the tests compare with the expected path. The last two tests
 * cover the delayed start, where the handler object is gone before its actions are due.
 */
#include "await_task.h"
#include "fake_time.h"
#include "temporary_prefs.h"
#include "shell/home/background_actions_handler.h"
#include "model/packages/package.h"
#include "model/packages/package_setting.h"
#include "storage/boxes/box_store.h"
#include "storage/prefs/pref_service.h"
#include "support/async.h"
#include "test_registry.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using LaunchAction = BackgroundActionsHandler::LaunchAction;

// What the chain asked and opened.
struct Calls
{
    // Questions and openings are counted apart, so a test can tell an offer that was asked and
    // declined from one that was shown.
    int pendingAsked = 0;
    int pendingDialogs = 0;
    int ratingAsked = 0;
    int readinessAsked = 0;
    int readinessInvitations = 0;
    QList<qint64> updateChecks; // package ids
};

}

// Lets QTest carry the enum in a data column and QFETCH read it back. The macro specializes a Qt
// template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(LaunchAction)

class TestBackgroundActions : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryPrefs> _box;
    // Borrowed from _box, so it is valid only between init() and cleanup().
    PrefService *_prefs = nullptr;
    Calls _calls;

    // The id 7 ties the helpers together: the stored setting has the key "7", and an update check
    // is expected to record 7.
    std::shared_ptr<Package> package()
    {
        auto made = std::make_shared<Package>();
        made->id = 7;
        made->display_name = QStringLiteral("UTME");
        return made;
    }
    // The stored setting of the package, with its last check time (none: never checked).
    void storeCheckTime(std::optional<qint64> ms)
    {
        auto setting = std::make_shared<PackageSetting>(7);
        setting->course_update_check_time = ms;
        awaitTask(_prefs->savePackageSettings(PackageSettingsMap { { QStringLiteral("7"), setting } }));
    }
    // Gives nullopt both when the package has no setting and when its setting has no time, so
    // comparing with a real time fails in either case.
    std::optional<qint64> storedCheckTime()
    {
        const PackageSettingsMap settings = awaitTask(_prefs->packageSettings());
        const auto it = settings.find(QStringLiteral("7"));
        return it == settings.end() ? std::nullopt : it->second->course_update_check_time;
    }

    // Fills in only the questions and the active package. The dialogs and the update check stay
    // unset here, and the tests count on the defaults from init() to serve for them.
    BackgroundActionsHandler::Sources sources(bool firstLaunch, bool pending, bool rating, bool readiness,
                                              std::shared_ptr<Package> active)
    {
        BackgroundActionsHandler::Sources s;
        s.isFirstLaunch = [firstLaunch] { return firstLaunch; };
        s.activePackage = [active] { return active; };
        // The captures belong to the closure, not to the coroutine frame. A co_await added before
        // they are read would need the closure to outlive the suspended task.
        s.hasPendingExam = [this, pending]() -> QCoro::Task<bool> {
            ++_calls.pendingAsked;
            co_return pending;
        };
        s.maybeShowRatingPrompt = [this, rating]() -> QCoro::Task<bool> {
            ++_calls.ratingAsked;
            co_return rating;
        };
        s.showScorePrediction = [this, readiness]() -> QCoro::Task<bool> {
            ++_calls.readinessAsked;
            co_return readiness;
        };
        return s;
    }

private slots:
    void init()
    {
        _box = std::make_unique<TemporaryPrefs>();
        _prefs = &_box->prefs;
        // One test object serves every data row, so counts left from the row before would add to
        // this one.
        _calls = {};
        BackgroundActionsHandler::Sources offers;
        offers.pendingExamDialog = [this] { ++_calls.pendingDialogs; };
        offers.readinessInvitation = [this] { ++_calls.readinessInvitations; };
        offers.courseUpdateCheck = [this](std::shared_ptr<Package> checked) -> QCoro::Task<bool> {
            _calls.updateChecks << checked->id;
            co_return true;
        };
        // The defaults are static and their lambdas capture this test object, so cleanup()
        // replaces them with empty ones.
        BackgroundActionsHandler::setDefaultSources(std::move(offers));
    }

    void cleanup()
    {
        BackgroundActionsHandler::setDefaultSources({});
        _prefs = nullptr;
        _box.reset();
    }

    // The chain stops at the first action that applies.
    void launchChain_data()
    {
        QTest::addColumn<bool>("firstLaunch");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("rating");
        QTest::addColumn<bool>("readiness");
        QTest::addColumn<int>("lastCheckDaysAgo"); // -1: never recorded
        QTest::addColumn<LaunchAction>("expected");
        QTest::addColumn<QList<int>>("asked"); // pending, rating, readiness asked
        QTest::addColumn<bool>("checkStarted");

        // Rows leave the later answers true and the last check 30 days old, so a chain that ran
        // past its stopping point would show up in the counts.
        QTest::newRow("first launch: nothing at all")
            << true << true << true << true << 30 << LaunchAction::firstLaunch << QList<int> { 0, 0, 0 } << false;
        QTest::newRow("pending exam: only its dialog")
            << false << true << true << true << 30 << LaunchAction::pendingExam << QList<int> { 1, 0, 0 } << false;
        QTest::newRow("rating prompt shown")
            << false << false << true << true << 30 << LaunchAction::ratingPrompt << QList<int> { 1, 1, 0 } << false;
        QTest::newRow("readiness invitation")
            << false << false << false << true << 30 << LaunchAction::readiness << QList<int> { 1, 1, 1 } << false;
        // With the clock at 14 December 10:00, the stored check is 7 December 10:00, the first
        // moment that counts as due. The next row stores 8 December and must start nothing.
        QTest::newRow("update check due at exactly 7 days")
            << false << false << false << false << 7 << LaunchAction::courseUpdateCheck << QList<int> { 1, 1, 1 }
            << true;
        QTest::newRow("update check not due at 6 days")
            << false << false << false << false << 6 << LaunchAction::none << QList<int> { 1, 1, 1 } << false;
        QTest::newRow("never recorded: no check")
            << false << false << false << false << -1 << LaunchAction::none << QList<int> { 1, 1, 1 } << false;
    }

    void launchChain()
    {
        QFETCH(bool, firstLaunch);
        QFETCH(bool, pending);
        QFETCH(bool, rating);
        QFETCH(bool, readiness);
        QFETCH(int, lastCheckDaysAgo);
        QFETCH(LaunchAction, expected);
        QFETCH(QList<int>, asked);
        QFETCH(bool, checkStarted);

        // The clock is not passed to the handler, so it has to exist before the handler runs and
        // for as long as it does.
        FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        const QDateTime now = clock.now();
        if (lastCheckDaysAgo >= 0)
            storeCheckTime(now.addDays(-lastCheckDaysAgo).toMSecsSinceEpoch());
        else
            storeCheckTime(std::nullopt);

        BackgroundActionsHandler handler(sources(firstLaunch, pending, rating, readiness, package()));
        QCOMPARE(awaitTask(handler.performLaunchActions()), expected);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((QList<int> { _calls.pendingAsked, _calls.ratingAsked, _calls.readinessAsked }), asked);
        QCOMPARE(_calls.pendingDialogs, expected == LaunchAction::pendingExam ? 1 : 0);
        QCOMPARE(_calls.readinessInvitations, expected == LaunchAction::readiness ? 1 : 0);
        QCOMPARE(_calls.updateChecks, checkStarted ? QList<qint64> { 7 } : QList<qint64> {});
        // Of the rows above, only the never recorded one gets here.
        if (lastCheckDaysAgo < 0 && expected == LaunchAction::none) {
            // The first pass records now, so the weekly check starts 7 days later.
            QCOMPARE(storedCheckTime(), std::optional<qint64>(now.toMSecsSinceEpoch()));
            // 168 hours take the clock from 14 to 21 December, exactly 7 days after the recorded
            // time. A new handler then has to find that time in the store.
            clock.advance(std::chrono::hours(24 * 7));
            BackgroundActionsHandler later(sources(false, false, false, false, package()));
            QCOMPARE(awaitTask(later.performLaunchActions()), LaunchAction::courseUpdateCheck);
        }
    }

    // An offer whose dialog is not in the program yet offers nothing, and the chain goes on.
    void offersWithoutTheirDialogGoOn()
    {
        FakeClock clock;
        // Eight days is past the 7-day limit, so the update check at the end of the chain is due
        // and proves that both offers were passed over.
        storeCheckTime(clock.now().addDays(-8).toMSecsSinceEpoch());
        BackgroundActionsHandler::Sources withoutDialogs = sources(false, true, false, true, package());
        // An Offer set explicitly to empty is expected to differ from one left unset: it must not
        // fall back to the counting dialog from init().
        withoutDialogs.pendingExamDialog = BackgroundActionsHandler::Offer();
        withoutDialogs.readinessInvitation = BackgroundActionsHandler::Offer();
        BackgroundActionsHandler handler(std::move(withoutDialogs));
        QCOMPARE(awaitTask(handler.performLaunchActions()), LaunchAction::courseUpdateCheck);
        QCOMPARE((QList<int> { _calls.pendingAsked, _calls.ratingAsked, _calls.readinessAsked }),
                 (QList<int> { 1, 1, 1 }));
    }

    // runLaunchActions returns at once and acts one second later; without a package the failure
    // goes to the error log and nothing is shown.
    void runsOneSecondLaterAndReportsFailures()
    {
        QStringList reported;
        ErrorSink::setHandler([&reported](const QString &text) { reported << text; });
        FakeClock clock;
        FakeTimerFactory timers(&clock);
        // The handler is a temporary, destroyed at the end of this statement, so what the delayed
        // actions need must be kept elsewhere. The null package is what makes them fail.
        BackgroundActionsHandler(sources(false, false, false, false, nullptr)).runLaunchActions();
        QCOMPARE(_calls.pendingAsked, 0);
        // 999 ms and then 1 ms more pin the wait to 1000 ms: nothing is asked before that.
        timers.advance(std::chrono::milliseconds(999));
        QCOMPARE(_calls.pendingAsked, 0);
        timers.advance(std::chrono::milliseconds(1));
        // The actions run as coroutines, so their effects are polled for while the event loop
        // runs.
        QTRY_COMPARE(_calls.pendingAsked, 1);
        QTRY_COMPARE(reported.size(), 1);
        ErrorSink::setHandler({});
        QVERIFY2(reported.first().contains(QStringLiteral("No package is active.")), qPrintable(reported.first()));
        QVERIFY(_calls.updateChecks.isEmpty());
    }

    // The program quits during the one-second wait: the application deletes the wait's timer, and
    // the handler kept for the actions is freed without asking or showing anything.
    void aWaitCutShortByQuittingFreesTheHandler()
    {
        QStringList reported;
        ErrorSink::setHandler([&reported](const QString &text) { reported << text; });
        // A failed QVERIFY or QCOMPARE returns at once. The guard is declared after the list, so
        // it drops the handler that refers to the list before the list is destroyed.
        const auto restoreSink = qScopeGuard([] { ErrorSink::setHandler({}); });
        FakeClock clock;
        FakeTimerFactory timers(&clock);
        // Serves as a lifetime probe: the source below holds a copy, and the weak pointer sees
        // when the last copy goes. The copy is never null, so isFirstLaunch answers false.
        auto held = std::make_shared<int>(0);
        const std::weak_ptr<int> watch = held;
        BackgroundActionsHandler::Sources holding = sources(false, false, false, false, package());
        holding.isFirstLaunch = [held] { return !held; };
        // Gives up the test's own reference, leaving the probe alive only through the handler's
        // sources.
        held.reset();
        BackgroundActionsHandler(std::move(holding)).runLaunchActions();
        // The temporary handler is already gone, so a live probe shows that the pending wait holds
        // the sources.
        QVERIFY(!watch.expired());

        // Stands in for the application's destructor, which deletes its child objects, without
        // ending the test process.
        qDeleteAll(QCoreApplication::instance()->findChildren<Timer *>(Qt::FindDirectChildrenOnly));
        QVERIFY(watch.expired());
        // Moves past the moment the actions were due, to show that no question comes late.
        timers.advance(std::chrono::seconds(1));
        QCOMPARE(_calls.pendingAsked, 0);
        QVERIFY2(reported.isEmpty(), qPrintable(reported.join(QLatin1Char('\n'))));
    }
};

BP_TEST_MAIN(TestBackgroundActions)
#include "test_background_actions.moc"
