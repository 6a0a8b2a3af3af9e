#include "screenshots.h"
#include "core_waits.h"
#include "home_test_support.h"
#include "preferred_subjects_fixture.h"
#include "qml_view.h"
#include "await_task.h"
#include "core/home/dashboard_updates.h"
#include "core/home/home_dashboard_controller.h"
#include "core/state/app_state.h"
#include "support/async.h"
#include "test_registry.h"

#include <QPromise>
#include <QQuickItem>
#include <QTest>
#include <qcoro/qcorofuture.h>

namespace {

// The dashboard's sources for every controller made while it lives: the preferred subjects wait
// for the test, the other figures answer at once. loads counts the full loads that succeeded.
class FakeDashboardSources
{
public:
    FakeDashboardSources()
    {
        HomeDashboardController::Sources sources;
        sources.unreadNotificationCount = [this]() -> QCoro::Task<qint64> { co_return unread; };
        sources.currentStreak = [this]() -> QCoro::Task<qint64> { co_return streak; };
        HomeDashboardController::setDefaultSources(std::move(sources));
    }
    ~FakeDashboardSources() { HomeDashboardController::setDefaultSources({}); }

    // Counts the loaded() of the page's controller.
    void follow(HomeDashboardController *controller)
    {
        QObject::connect(controller, &HomeDashboardController::loaded, controller, [this] { ++loads; });
    }

    void release(SubjectChoices subjects)
    {
        _pending->addResult(std::move(subjects));
        _pending->finish();
    }
    void fail()
    {
        _pending->setException(std::make_exception_ptr(StateError(QStringLiteral("No package is active."))));
        _pending->finish();
    }

    // The subjects the last load waits for.
    QFuture<SubjectChoices> pending() const { return _pending->future(); }

    qint64 unread = 3;
    qint64 streak = 12;
    int loads = 0;

private:
    QFuture<SubjectChoices> open()
    {
        _pending = std::make_shared<QPromise<SubjectChoices>>();
        _pending->start();
        return _pending->future();
    }

    std::shared_ptr<QPromise<SubjectChoices>> _pending;
    PreferredSubjects::Sources subjectSources()
    {
        PreferredSubjects::Sources sources;
        sources.read = [this]() -> QCoro::Task<SubjectChoices> {
            QFuture<SubjectChoices> future = open();
            SubjectChoices subjects = co_await future;
            co_return subjects;
        };
        sources.save = [](SubjectChoices, qint64) -> QCoro::Task<> { co_return; };
        return sources;
    }

    InstalledPreferredSubjects _subjects { subjectSources() };
};

const QString DashboardPageUrl = QStringLiteral("qrc:/BrightPath/Core/home/HomeDashboard.qml");

}

class TestHomeDashboardPage : public QObject
{
    Q_OBJECT

    AppState _provider;

    QString text(QmlView &view, const QString &name) { return view.find(name)->property("text").toString(); }
    // The names of the subject chips on the page, in their order.
    QStringList chips(QmlView &view)
    {
        QStringList names;
        for (QQuickItem *child : view.find<QQuickItem>(QStringLiteral("dashboardSubjects"))->childItems()) {
            if (child->objectName().startsWith(QLatin1String("subjectChip_")))
                names << child->objectName();
        }
        return names;
    }
    bool shown(QmlView &view, const QString &name)
    {
        auto *item = view.find<QQuickItem>(name);
        return item && item->isVisible();
    }

private slots:
    void init() { _provider.activeProfile = learner(QStringLiteral("usr_a")); }

    void thePageMakesItsControllerAndShowsTheFigures()
    {
        FakeDashboardSources sources;
        QmlView view;
        QVERIFY2(view.load(DashboardPageUrl, { { QStringLiteral("provider"), QVariant::fromValue(&_provider) } }),
                 qPrintable(view.errors()));
        auto *controller = view.find<HomeDashboardController>(QStringLiteral("homeDashboardController"));
        QVERIFY(controller);
        sources.follow(controller);
        QCOMPARE(controller->providerObject(), &_provider);
        QVERIFY(shown(view, QStringLiteral("dashboardLoading")));
        QVERIFY(!shown(view, QStringLiteral("dashboardSubjects")));

        sources.release({ { QStringLiteral("12"), QStringLiteral("Physics") },
                          { QStringLiteral("3"), QStringLiteral("Biology") } });
        QTRY_VERIFY(!shown(view, QStringLiteral("dashboardLoading")));
        QCOMPARE(text(view, QStringLiteral("dashboardStreakCount")), QStringLiteral("12"));
        QCOMPARE(text(view, QStringLiteral("dashboardNotificationCount")), QStringLiteral("3"));
        QVERIFY(shown(view, QStringLiteral("dashboardSubjects")));
        QCOMPARE(chips(view), (QStringList { "subjectChip_12", "subjectChip_3" }));
        QVERIFY(!shown(view, QStringLiteral("dashboardError")));
        QCOMPARE(sources.loads, 1);
        QVERIFY(screenshots::save(view, QStringLiteral("home_dashboard.png")));

        // The page's controller follows a study day recorded elsewhere.
        sources.streak = 13;
        emit DashboardUpdates::instance().studyDayRecorded();
        QTRY_COMPARE(text(view, QStringLiteral("dashboardStreakCount")), QStringLiteral("13"));
    }

    void aFailedLoadShowsItsErrorAndTryAgainLoadsAgain()
    {
        FakeDashboardSources sources;
        QmlView view;
        QVERIFY2(view.load(DashboardPageUrl, { { QStringLiteral("provider"), QVariant::fromValue(&_provider) } }),
                 qPrintable(view.errors()));
        sources.follow(view.find<HomeDashboardController>(QStringLiteral("homeDashboardController")));
        sources.fail();
        QTRY_VERIFY(shown(view, QStringLiteral("dashboardError")));
        QCOMPARE(text(view, QStringLiteral("dashboardErrorText")), QStringLiteral("No package is active."));
        QVERIFY(screenshots::save(view, QStringLiteral("home_dashboard_error.png")));
        QCOMPARE(sources.loads, 0);

        auto *retry = view.find<QQuickItem>(QStringLiteral("dashboardRetryButton"));
        QVERIFY(clickItem(retry));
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
        {
            QmlView view;
            QVERIFY2(view.load(DashboardPageUrl, { { QStringLiteral("provider"), QVariant::fromValue(&_provider) } }),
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
        QCOMPARE(sources.loads, 0);
        QVERIFY2(reported.isEmpty(), qPrintable(reported.join(QLatin1Char('\n'))));
        ErrorSink::setHandler({});
    }
};

BP_TEST_MAIN(TestHomeDashboardPage)
#include "test_home_dashboard_page.moc"
