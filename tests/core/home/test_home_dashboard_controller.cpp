/*
 * Checks how the Home dashboard controller fills in streak, preferred subjects and unread count,
 * and what it shows when loads overlap, fail or outlive it. Streak and subject reads wait on
 * promises filed under the learner active when the read began, so a test decides when and in which
 * order answers arrive. Tests usually start a load, perhaps switch the profile and refresh,
 * release the promises, await the task, then compare figures and signal counts. Subjects come
 * through the shared PreferredSubjects that init() installs, not through the dashboard's own
 * sources.
 */
#include "await_task.h"
#include "core_waits.h"
#include "fake_study_days.h"
#include "home_test_support.h"
#include "preferred_subjects_fixture.h"
#include "core/home/home_dashboard_controller.h"
#include "core/state/app_state.h"
#include "core/state/shell_state.h"
#include "core/streak/record_streak.h"
#include "core/users/user_switch_runtime_service.h"
#include "support/async.h"
#include "test_registry.h"

#include <QAbstractItemModelTester>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorofuture.h>

#include <map>

namespace {

// Answers each load with a value the test releases later, per learner.
class Gates
{
public:
    // Holds one promise for each learner. Opening again for the same learner replaces the entry,
    // so a retry or a reload can be answered by another release(). Replace only a finished one:
    // destroying an unfinished QPromise cancels the future its reader is waiting on.
    template <typename T>
    struct Gate
    {
        // Entries stay here after release, which lets a test still take the future and wait until
        // its readers have been resumed.
        std::map<QString, std::shared_ptr<QPromise<T>>> pending;

        // Returns a future that is started but has no result, so the reader suspends on it until
        // release() or fail().
        QFuture<T> open(const QString &learner)
        {
            auto promise = std::make_shared<QPromise<T>>();
            promise->start();
            pending[learner] = promise;
            return promise->future();
        }
        // The learner's read must already be open: at() throws for an unknown id, so a release
        // that comes too early fails the test. The result is added before finish() because a
        // finished promise accepts no more results.
        void release(const QString &learner, T value)
        {
            auto promise = pending.at(learner);
            promise->addResult(std::move(value));
            promise->finish();
        }
        // Ends the read with an exception, which is thrown again inside the coroutine awaiting the
        // future. The text "broken" is what the dashboard later shows as its error.
        void fail(const QString &learner)
        {
            auto promise = pending.at(learner);
            promise->setException(std::make_exception_ptr(StateError(QStringLiteral("broken"))));
            promise->finish();
        }
    };

    Gate<qint64> streak;
    Gate<SubjectChoices> subjects;
    // Each save in call order, with the exam content id it was made for.
    std::vector<std::pair<SubjectChoices, qint64>> saved;
    // Has no gate: the count is answered at once, while the other two figures are still pending.
    qint64 unread = 3;
};

}

class TestHomeDashboardController : public QObject
{
    Q_OBJECT

    AppState _appState;
    // The source lambdas keep a raw pointer to this object, so it must exist before they are built
    // and outlive the reads that use them.
    std::unique_ptr<Gates> _gates;
    std::unique_ptr<InstalledPreferredSubjects> _subjects;

    HomeDashboardController::Sources sources()
    {
        Gates *gates = _gates.get();
        AppState *appState = &_appState;
        // Needs an active profile with a local id, since both are dereferenced unchecked; init()
        // sets one before any load.
        auto current = [appState] { return *appState->activeProfile->localUserId; };
        HomeDashboardController::Sources s;
        s.unreadNotificationCount = [gates]() -> QCoro::Task<qint64> { co_return gates->unread; };
        s.currentStreak = [gates, current]() -> QCoro::Task<qint64> {
            // The learner is looked up before the suspension, so the answer belongs to whoever was
            // active when the load asked, even if the profile has changed by the time it arrives.
            // After co_await only locals are used, because the lambda and its captures may be gone
            // by then along with the dashboard.
            QFuture<qint64> future = gates->streak.open(current());
            const qint64 value = co_await future;
            co_return value;
        };
        return s;
    }

    // The preferred subjects, read through the gates of the learner active when asked.
    PreferredSubjects::Sources subjectSources()
    {
        Gates *gates = _gates.get();
        AppState *appState = &_appState;
        auto current = [appState] { return *appState->activeProfile->localUserId; };
        PreferredSubjects::Sources s;
        s.read = [gates, current]() -> QCoro::Task<SubjectChoices> {
            QFuture<SubjectChoices> future = gates->subjects.open(current());
            SubjectChoices value = co_await future;
            co_return value;
        };
        s.save = [gates](SubjectChoices subjects, qint64 examContentId) -> QCoro::Task<> {
            gates->saved.emplace_back(std::move(subjects), examContentId);
            co_return;
        };
        return s;
    }

    // Answers both pending reads of one learner. The subject always gets id "12", so "Physics"
    // arrives as the single choice { "12", "Physics" }.
    void releaseAll(const QString &id, qint64 streak, const QString &subject)
    {
        _gates->streak.release(id, streak);
        _gates->subjects.release(id, SubjectChoices { { QStringLiteral("12"), subject } });
    }

private slots:
    void init()
    {
        // Comes before the subject sources are made, because subjectSources() takes the address of
        // the current gates.
        _gates = std::make_unique<Gates>();
        _subjects = std::make_unique<InstalledPreferredSubjects>(subjectSources());
        _appState.activeProfile = learner(QStringLiteral("usr_a"));
    }
    // Removes the installed subjects while the gates they point to still exist; the next init()
    // replaces those.
    void cleanup() { _subjects.reset(); }

    void fullLoadAppliesEveryFigureThenSaysLoaded()
    {
        HomeDashboardController dashboard(&_appState, sources());
        QSignalSpy loaded(&dashboard, &HomeDashboardController::loaded);
        auto load = dashboard.loadDashboardState();
        // The ungated count is applied before any release, yet loaded must wait for the gated
        // figures too.
        QCOMPARE(dashboard.notificationCount(), 3);
        QCOMPARE(loaded.count(), 0);
        releaseAll(QStringLiteral("usr_a"), 4, QStringLiteral("Physics"));
        awaitTask(std::move(load));
        QCOMPARE(dashboard.streakCount(), 4);
        QCOMPARE(dashboard.userSubjects(), (SubjectChoices { { "12", "Physics" } }));
        QCOMPARE(PreferredSubjects::instance().choices(), dashboard.userSubjects()); // shared with every reader
        QCOMPARE(loaded.count(), 1);
    }

    void switchDuringALoadDropsTheOldLearnersFigures_data()
    {
        QTest::addColumn<bool>("oldFinishesLast");
        QTest::newRow("old result arrives after the new one") << true;
        QTest::newRow("old result arrives before the new one") << false;
    }

    // The first load opens its reads as usr_a and the refresh opens its own as usr_b, so both are
    // pending together. Whichever is answered first, the dashboard must end with usr_b's 9 and
    // Biology, never usr_a's 4 and Physics.
    void switchDuringALoadDropsTheOldLearnersFigures()
    {
        QFETCH(bool, oldFinishesLast);
        HomeDashboardController dashboard(&_appState, sources());
        auto oldLoad = dashboard.loadDashboardState();

        _appState.activeProfile = learner(QStringLiteral("usr_b"));
        auto newLoad = dashboard.refreshForActiveUser();
        if (oldFinishesLast) {
            releaseAll(QStringLiteral("usr_b"), 9, QStringLiteral("Biology"));
            releaseAll(QStringLiteral("usr_a"), 4, QStringLiteral("Physics"));
        } else {
            releaseAll(QStringLiteral("usr_a"), 4, QStringLiteral("Physics"));
            QCOMPARE(dashboard.streakCount(), 0);
            releaseAll(QStringLiteral("usr_b"), 9, QStringLiteral("Biology"));
        }
        // Awaiting both tasks gives the outdated load its full chance to write before the figures
        // are compared. It also shows that a superseded load ends normally instead of throwing.
        awaitTask(std::move(oldLoad));
        awaitTask(std::move(newLoad));
        QCOMPARE(dashboard.streakCount(), 9);
        QCOMPARE(dashboard.userSubjects(), (SubjectChoices { { "12", "Biology" } }));
    }

    void failingLoadEndsTheFullLoadWithoutSayingLoaded()
    {
        HomeDashboardController dashboard(&_appState, sources());
        QSignalSpy loaded(&dashboard, &HomeDashboardController::loaded);
        auto load = dashboard.loadDashboardState();
        _gates->streak.release(QStringLiteral("usr_a"), 6);
        _gates->subjects.fail(QStringLiteral("usr_a"));
        // The error also leaves through the task, so a caller that awaits loadDashboardState() has
        // to expect it.
        QVERIFY_THROWS_EXCEPTION(StateError, awaitTask(std::move(load)));
        QCOMPARE(dashboard.streakCount(), 6); // what was applied stays
        QCOMPARE(loaded.count(), 0);
    }

    // A save of the preferred subjects stores them for the exam content and shows them in the
    // dashboard's list at once.
    void savingSubjectsReplacesTheMap()
    {
        // No load is started here: the dashboard's list changes only because it follows the shared
        // subjects. One choicesChanged means that the list was replaced in a single step.
        HomeDashboardController dashboard(&_appState, sources());
        QSignalSpy replaced(dashboard.userSubjectsModel(), &PreferredSubjectsModel::choicesChanged);
        awaitTask(PreferredSubjects::instance().save({ { QStringLiteral("30"), QStringLiteral("Chemistry") } }, 3));
        QCOMPARE(dashboard.userSubjects(), (SubjectChoices { { "30", "Chemistry" } }));
        QCOMPARE(replaced.count(), 1);
        QCOMPARE(_gates->saved.size(), std::size_t(1));
        QCOMPARE(_gates->saved[0].second, qint64(3));
    }

    void loadingAndErrorTextFollowTheFullLoad()
    {
        HomeDashboardController dashboard(&_appState, sources());
        QSignalSpy loading(&dashboard, &HomeDashboardController::loadingChanged);
        QSignalSpy error(&dashboard, &HomeDashboardController::errorTextChanged);
        auto load = dashboard.loadDashboardState();
        QVERIFY(dashboard.loading());
        QCOMPARE(loading.count(), 1);
        _gates->streak.release(QStringLiteral("usr_a"), 6);
        _gates->subjects.fail(QStringLiteral("usr_a"));
        QVERIFY_THROWS_EXCEPTION(StateError, awaitTask(std::move(load)));
        QVERIFY(!dashboard.loading());
        QCOMPARE(loading.count(), 2);
        QCOMPARE(dashboard.errorText(), QStringLiteral("broken"));
        QCOMPARE(error.count(), 1);

        dashboard.retry(); // the failure shows again, nothing escapes
        QVERIFY(dashboard.loading());
        QVERIFY(dashboard.errorText().isEmpty());
        // The retry opened new promises over the finished ones of usr_a, so the same id can be
        // released a second time.
        releaseAll(QStringLiteral("usr_a"), 7, QStringLiteral("Physics"));
        QTRY_VERIFY(!dashboard.loading());
        QVERIFY(dashboard.errorText().isEmpty());
        QCOMPARE(dashboard.streakCount(), 7);
        // The first change set "broken" and the second cleared it when the retry began; the
        // successful end adds no third.
        QCOMPARE(error.count(), 2);
    }

    void overlappingLoadsKeepLoadingUntilTheLastEnds()
    {
        HomeDashboardController dashboard(&_appState, sources());
        QSignalSpy loading(&dashboard, &HomeDashboardController::loadingChanged);
        auto oldLoad = dashboard.loadDashboardState();
        _appState.activeProfile = learner(QStringLiteral("usr_b"));
        auto newLoad = dashboard.refreshForActiveUser();
        releaseAll(QStringLiteral("usr_a"), 4, QStringLiteral("Physics"));
        awaitTask(std::move(oldLoad));
        // The first load has ended but the second still runs, so loading must cover all running
        // loads and not just follow the latest to finish.
        QVERIFY(dashboard.loading());
        releaseAll(QStringLiteral("usr_b"), 9, QStringLiteral("Biology"));
        awaitTask(std::move(newLoad));
        QVERIFY(!dashboard.loading());
        // On when the first load starts, off when the last one ends, with no flicker between them.
        QCOMPARE(loading.count(), 2);
    }

    void preferredSubjectsAreAListModel()
    {
        HomeDashboardController dashboard(&_appState, sources());
        PreferredSubjectsModel *model = dashboard.userSubjectsModel();
        // Attached before the load so that it checks the model's row and reset signals as the
        // changes happen, and reports a breach as a test failure.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy loaded(model, &PreferredSubjectsModel::loadedChanged);
        // Separates a list not yet read from one that was read and is empty.
        QVERIFY(!model->loaded());
        auto load = dashboard.loadDashboardState();
        _gates->streak.release(QStringLiteral("usr_a"), 1);
        _gates->subjects.release(QStringLiteral("usr_a"),
                                 { { QStringLiteral("12"), QStringLiteral("Physics") },
                                   { QStringLiteral("3"), QStringLiteral("Biology") } });
        awaitTask(std::move(load));
        QVERIFY(model->loaded());
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(model->rowCount(), 2);
        const QHash<int, QByteArray> roles = model->roleNames();
        // Row 1 is subject "3", after "12": the ids are strings and are not sorted as numbers.
        QCOMPARE(model->data(model->index(1), roles.key("subjectId")), QVariant(QStringLiteral("3")));
        QCOMPARE(model->data(model->index(1), roles.key("name")), QVariant(QStringLiteral("Biology")));

        // A profile switch empties the list until the new learner's subjects are read.
        _appState.activeProfile = learner(QStringLiteral("usr_b"));
        auto refresh = dashboard.refreshForActiveUser();
        // The old rows go as soon as the refresh starts, before any answer for usr_b, so the
        // previous learner's subjects are not shown meanwhile.
        QVERIFY(!model->loaded());
        QCOMPARE(model->rowCount(), 0);
        releaseAll(QStringLiteral("usr_b"), 2, QStringLiteral("Chemistry"));
        awaitTask(std::move(refresh));
        QVERIFY(model->loaded());
        QCOMPARE(model->data(model->index(0), roles.key("name")), QVariant(QStringLiteral("Chemistry")));
    }

    void aControllerDestroyedDuringALoadIsNeverTouched()
    {
        QStringList reported;
        ErrorSink::setHandler([&reported](const QString &text) { reported << text; });
        // Allocated by hand so that it can be deleted while its reads are still suspended; the
        // gates and the shared subjects live on and resume them afterwards.
        auto *dashboard = new HomeDashboardController(&_appState, sources());
        QSignalSpy loaded(dashboard, &HomeDashboardController::loaded);
        dashboard->retry(); // a shown load, as the page starts it
        delete dashboard;
        releaseAll(QStringLiteral("usr_a"), 4, QStringLiteral("Physics"));
        // Every load that awaited a released value has been resumed.
        QVERIFY(waitFutureHandled(_gates->streak.pending.at(QStringLiteral("usr_a"))->future()));
        QVERIFY(waitFutureHandled(_gates->subjects.pending.at(QStringLiteral("usr_a"))->future()));
        QVERIFY(waitPostedEvents());
        QCOMPARE(loaded.count(), 0);
        QVERIFY(PreferredSubjects::instance().choices().empty()); // the gone dashboard's read is dropped
        QVERIFY2(reported.isEmpty(), qPrintable(reported.join(QLatin1Char('\n'))));
        // The handler refers to the local list, so it is removed before that list goes out of
        // scope.
        ErrorSink::setHandler({});
    }

    // A study day recorded anywhere reads the streak again on the dashboards whose load started,
    // and on no other.
    void aRecordedStudyDayReloadsTheStreak()
    {
        HomeDashboardController following(&_appState, sources());
        following.onInit();
        releaseAll(QStringLiteral("usr_a"), 4, QStringLiteral("Physics"));
        QTRY_COMPARE(following.streakCount(), 4);
        // Never initialised, so it has started no load and must ignore the recorded day; its
        // streak stays at 0.
        HomeDashboardController idle(&_appState, sources());

        std::vector<StreakType> recorded;
        // RecordStreak is given no recorder, yet its run ends up in this fake, so the fake has to
        // be in scope before the run.
        FakeStudyDayRecorder recorder([&recorded](StreakType kind, QDateTime) -> QCoro::Task<> {
            recorded.push_back(kind);
            co_return;
        });
        const RecordStreak recording;
        awaitTask(recording.run(StreakType::exam));
        QVERIFY(recorded == std::vector<StreakType> { StreakType::exam });
        // Works only because the recorded day opened a new streak read for usr_a. The subjects are
        // not released again, as this reload needs the streak alone.
        _gates->streak.release(QStringLiteral("usr_a"), 5);
        QTRY_COMPARE(following.streakCount(), 5);
        QCOMPARE(idle.streakCount(), 0);
    }

    void runtimeRefreshResetsTheShellAndReloadsTheDashboard()
    {
        ShellState shell;
        // Moves off the first page so that the return to page 0 can be seen.
        shell.changePageByIndex(2);
        ShellState::setInstance(&shell);
        HomeDashboardController dashboard(&_appState, sources());
        dashboard.onInit(); // follows the profile switch and starts a full load
        releaseAll(QStringLiteral("usr_a"), 4, QStringLiteral("Physics"));
        QTRY_COMPARE(dashboard.streakCount(), 4);

        _appState.activeProfile = learner(QStringLiteral("usr_b"));
        // The service is handed neither object: it reaches the shell through the instance set
        // above and the dashboard through what onInit() set up. Page and streak are back to 0 when
        // refresh() returns, before usr_b's figures are released.
        auto refresh = UserSwitchRuntimeService().refresh();
        QCOMPARE(shell.pageIndex(), 0);
        QCOMPARE(dashboard.streakCount(), 0);
        releaseAll(QStringLiteral("usr_b"), 1, QStringLiteral("Biology"));
        awaitTask(std::move(refresh));
        QCOMPARE(dashboard.streakCount(), 1);
        // The shell is a local, so the shared pointer to it is cleared before it is destroyed.
        ShellState::setInstance(nullptr);
    }
};

BP_TEST_MAIN(TestHomeDashboardController)
#include "test_home_dashboard_controller.moc"
