/*
 * Loads the home dashboard page against fake sources and checks what it shows while loading, after
 * success, after a failure and a retry, and when it is destroyed in mid-load. Each test sets up
 * the fake first, then loads the page, which makes its own controller and starts loading by
 * itself; the fake is tied to that controller afterwards and ends the held load with release or
 * fail. The app state is shared by the tests, and DashboardUpdates is a process-wide object
 * through which they announce changes.
 */
#include "screenshots.h"
#include "core_waits.h"
#include "home_test_support.h"
#include "fake_dashboard_sources.h"
#include "qml_view.h"
#include "await_task.h"
#include "core/home/dashboard_updates.h"
#include "core/home/home_dashboard_controller.h"
#include "core/state/app_state.h"
#include "support/async.h"
#include "test_registry.h"

#include <QQuickItem>
#include <QTest>

namespace {

const QString DashboardPageUrl = QStringLiteral("qrc:/BrightPath/Core/home/HomeDashboard.qml");

}

class TestHomeDashboardPage : public QObject
{
    Q_OBJECT

    AppState _appState;

    QString text(QmlView &view, const QString &name) { return view.find(name)->property("text").toString(); }
    // The names of the subject chips on the page, in their order.
    QStringList chips(QmlView &view)
    {
        QStringList names;
        // Only direct children are looked at, in child order; the prefix leaves out other items in
        // the same container.
        for (QQuickItem *child : view.find<QQuickItem>(QStringLiteral("dashboardSubjects"))->childItems()) {
            if (child->objectName().startsWith(QLatin1String("subjectChip_")))
                names << child->objectName();
        }
        return names;
    }
    // 12 days in a row and 3 unread; the subjects wait for the test.
    static void holdWithFigures(FakeDashboardSources &sources)
    {
        sources.streak = 12;
        sources.unread = 3;
        sources.holdSubjects = true;
    }
    // A missing item counts as not shown, and isVisible is also false when a parent is hidden.
    bool shown(QmlView &view, const QString &name)
    {
        auto *item = view.find<QQuickItem>(name);
        return item && item->isVisible();
    }

private slots:
    void init() { _appState.activeProfile = learner(QStringLiteral("usr_a")); }

    void thePageMakesItsControllerAndShowsTheFigures()
    {
        FakeDashboardSources sources;
        holdWithFigures(sources);
        QmlView view;
        QVERIFY2(view.load(DashboardPageUrl, { { QStringLiteral("appState"), QVariant::fromValue(&_appState) } }),
                 qPrintable(view.errors()));
        auto *controller = view.find<HomeDashboardController>(QStringLiteral("homeDashboardController"));
        QVERIFY(controller);
        sources.follow(controller);
        QCOMPARE(controller->appStateObject(), &_appState);
        // The subjects are still held, so the load cannot have ended and no waiting is needed.
        QVERIFY(shown(view, QStringLiteral("dashboardLoading")));
        QVERIFY(!shown(view, QStringLiteral("dashboardSubjects")));

        sources.release({ { QStringLiteral("12"), QStringLiteral("Physics") },
                          { QStringLiteral("3"), QStringLiteral("Biology") } });
        QTRY_VERIFY(!shown(view, QStringLiteral("dashboardLoading")));
        QCOMPARE(text(view, QStringLiteral("dashboardStreakCount")), QStringLiteral("12"));
        QCOMPARE(text(view, QStringLiteral("dashboardNotificationCount")), QStringLiteral("3"));
        QVERIFY(shown(view, QStringLiteral("dashboardSubjects")));
        // The chips keep the order of the source: sorting by number would put 3 before 12.
        QCOMPARE(chips(view), (QStringList { "subjectChip_12", "subjectChip_3" }));
        QVERIFY(!shown(view, QStringLiteral("dashboardError")));
        QCOMPARE(sources.loads, 1);
        QVERIFY(screenshots::save(view, QStringLiteral("home_dashboard.png")));

        // The page's controller follows a study day recorded elsewhere.
        sources.streak = 13;
        // The fake already answers 13, so the page gets there only by reading the streak again on
        // this signal.
        emit DashboardUpdates::instance().studyDayRecorded();
        QTRY_COMPARE(text(view, QStringLiteral("dashboardStreakCount")), QStringLiteral("13"));
    }

    void aFailedLoadShowsItsErrorAndTryAgainLoadsAgain()
    {
        FakeDashboardSources sources;
        holdWithFigures(sources);
        QmlView view;
        QVERIFY2(view.load(DashboardPageUrl, { { QStringLiteral("appState"), QVariant::fromValue(&_appState) } }),
                 qPrintable(view.errors()));
        sources.follow(view.find<HomeDashboardController>(QStringLiteral("homeDashboardController")));
        sources.fail();
        QTRY_VERIFY(shown(view, QStringLiteral("dashboardError")));
        QCOMPARE(text(view, QStringLiteral("dashboardErrorText")), QStringLiteral("No package is active."));
        QVERIFY(screenshots::save(view, QStringLiteral("home_dashboard_error.png")));
        // A failed load is not counted, so the retry below brings the count to 1.
        QCOMPARE(sources.loads, 0);

        auto *retry = view.find<QQuickItem>(QStringLiteral("dashboardRetryButton"));
        QVERIFY(clickItem(retry));
        // The error goes away before the subjects are released, so it is cleared when the retry
        // starts and not when it succeeds.
        QTRY_VERIFY(!shown(view, QStringLiteral("dashboardError")));
        sources.release({ { QStringLiteral("30"), QStringLiteral("Chemistry") } });
        QTRY_COMPARE(chips(view), QStringList { "subjectChip_30" });
        QVERIFY(!shown(view, QStringLiteral("dashboardError")));
        QCOMPARE(sources.loads, 1);
    }

    void thePageGoingAwayDuringALoadIsHarmless()
    {
        QStringList reported;
        ErrorSink::setHandler([&reported](const QString &text) { reported << text; });
        FakeDashboardSources sources;
        holdWithFigures(sources);
        {
            // The inner block destroys the page and its controller while the subjects are held;
            // the sources outside it live on with the load still waiting.
            QmlView view;
            QVERIFY2(view.load(DashboardPageUrl, { { QStringLiteral("appState"), QVariant::fromValue(&_appState) } }),
                     qPrintable(view.errors()));
            sources.follow(view.find<HomeDashboardController>(QStringLiteral("homeDashboardController")));
        }
        // The gone page's controller no longer follows the updates.
        emit DashboardUpdates::instance().studyDayRecorded();
        awaitTask(DashboardUpdates::instance().learnerSwitched());
        sources.release({ { QStringLiteral("12"), QStringLiteral("Physics") } });
        // The load that awaited the subjects has been resumed.
        QVERIFY(waitFutureHandled(sources.pending()));
        QVERIFY(waitPostedEvents());
        // The resumed load must stop without counting as done or reporting an error, since its
        // page is gone.
        QCOMPARE(sources.loads, 0);
        QVERIFY2(reported.isEmpty(), qPrintable(reported.join(QLatin1Char('\n'))));
        // The handler holds a reference to the local list, so it is removed before the list goes.
        ErrorSink::setHandler({});
    }
};

BP_TEST_MAIN(TestHomeDashboardPage)
#include "test_home_dashboard_page.moc"
