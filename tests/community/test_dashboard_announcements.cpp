// The home dashboard's announcement fetch: after each full load that succeeded the server is asked
// once; when it answered, the dashboard counts the unread announcements again.
#include "await_task.h"
#include "core_waits.h"
#include "preferred_subjects_fixture.h"
#include "test_registry.h"

#include "community/notifications/dashboard_announcements.h"
#include "core/home/home_dashboard_controller.h"
#include "core/state/app_state.h"
#include "model/learner/user.h"
#include "support/async.h"

#include <QTest>
#include <qcoro/qcorotask.h>

// Drives a real HomeDashboardController with scripted sources and a fetch that only stores its
// success callback, so the test decides when, or whether, an answer arrives. Each row loads the
// dashboard, checks the number of fetches, changes the unread number and then runs or withholds
// the callback. The lambdas read the shared members through this, so init() sets those back before
// each test and the installed subjects are dropped after it.
class TestDashboardAnnouncements : public QObject
{
    Q_OBJECT

    AppState _appState;
    std::unique_ptr<InstalledPreferredSubjects> _subjects;
    // Looked at when the subjects are read, not when the source is built, so a test can still set
    // it after init().
    bool _subjectsFail = false;
    qint64 _unread = 3;
    int _fetches = 0;
    std::function<void()> _answer; // the last fetch's success callback

    HomeDashboardController::Sources sources()
    {
        HomeDashboardController::Sources s;
        // Reads the member at each call, so a change from 3 to 5 after the load shows up only if
        // the dashboard counts again.
        s.unreadNotificationCount = [this]() -> QCoro::Task<qint64> { co_return _unread; };
        s.currentStreak = []() -> QCoro::Task<qint64> { co_return 2; };
        return s;
    }
    DashboardAnnouncements::Fetch fetch()
    {
        return [this](std::function<void()> done) {
            ++_fetches;
            _answer = std::move(done);
        };
    }

private slots:
    void init()
    {
        User user(QStringLiteral("usr_a"), QStringLiteral("0801"), QStringLiteral("A"));
        user.localUserId = QStringLiteral("usr_a");
        _appState.activeProfile = user;
        _subjectsFail = false;
        _unread = 3;
        _fetches = 0;
        _answer = {};
        PreferredSubjects::Sources subjects;
        // The load is made to fail here: the StateError comes out of loadDashboardState() when it
        // is awaited. The co_return below makes the lambda a coroutine, so the throw is carried by
        // the task instead of leaving the call itself.
        subjects.read = [this]() -> QCoro::Task<SubjectChoices> {
            if (_subjectsFail)
                throw StateError(QStringLiteral("No package is active."));
            co_return SubjectChoices {};
        };
        subjects.save = [](SubjectChoices, qint64) -> QCoro::Task<> { co_return; };
        _subjects = std::make_unique<InstalledPreferredSubjects>(std::move(subjects));
    }
    void cleanup() { _subjects.reset(); }

    void fetchAfterEachLoad_data()
    {
        QTest::addColumn<bool>("loadFails");
        QTest::addColumn<bool>("serverAnswers");
        QTest::addColumn<int>("fetches");
        QTest::addColumn<int>("unreadShown");
        QTest::newRow("loaded, the server answers: counted again") << false << true << 1 << 5;
        QTest::newRow("loaded, the request fails: the count stays") << false << false << 1 << 3;
        QTest::newRow("the load fails: nothing asked") << true << false << 0 << 3;
    }
    void fetchAfterEachLoad()
    {
        QFETCH(bool, loadFails);
        QFETCH(bool, serverAnswers);
        QFETCH(int, fetches);
        QFETCH(int, unreadShown);
        _subjectsFail = loadFails;
        HomeDashboardController dashboard(&_appState, sources());
        DashboardAnnouncements::follow(&dashboard, fetch());
        if (loadFails)
            QVERIFY_THROWS_EXCEPTION(StateError, awaitTask(dashboard.loadDashboardState()));
        else
            awaitTask(dashboard.loadDashboardState());
        QCOMPARE(_fetches, fetches);
        // Holds for the failing row as well: the count is 3 although the load threw.
        QCOMPARE(dashboard.notificationCount(), 3);
        _unread = 5; // the fetch stored newer announcements
        if (serverAnswers)
            _answer();
        // Rows that expect 3 would match at once, so posted work runs first to give an unwanted
        // recount the chance to show.
        QVERIFY(waitPostedEvents());
        QTRY_COMPARE(dashboard.notificationCount(), unreadShown);

        // The next load asks again.
        if (!loadFails) {
            awaitTask(dashboard.loadDashboardState());
            QCOMPARE(_fetches, fetches + 1);
        }
    }

    void anAnswerAfterTheDashboardWentIsHarmless()
    {
        QStringList reported;
        ErrorSink::setHandler([&reported](const QString &text) { reported << text; });
        auto dashboard = std::make_unique<HomeDashboardController>(&_appState, sources());
        DashboardAnnouncements::follow(dashboard.get(), fetch());
        awaitTask(dashboard->loadDashboardState());
        QCOMPARE(_fetches, 1);
        // The callback outlives the dashboard because fetch() moved it into this object, so it can
        // still be called once its dashboard is gone.
        dashboard.reset();
        _answer();
        QVERIFY(waitPostedEvents());
        QVERIFY2(reported.isEmpty(), qPrintable(reported.join(QLatin1Char('\n'))));
        ErrorSink::setHandler({});
    }
};

BP_TEST_MAIN(TestDashboardAnnouncements)
#include "test_dashboard_announcements.moc"
