// Today's plan on the home page's card: read when the card is complete and again when the learner's
// preferred subjects are replaced or plan settings are stored; a read applies only for the learner
// still active and only when no later read has begun.
#include "await_task.h"
#include "core_waits.h"
#include "preferred_subjects_fixture.h"
#include "test_registry.h"

#include "core/state/app_state.h"
#include "model/learner/user.h"
#include "progress/study_plan/study_plan_card_controller.h"
#include "progress/study_plan/study_plan_updates.h"
#include "support/async.h"

#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorofuture.h>

#include <map>

namespace {

// Answers each plan read with a plan the test releases later, per learner; the plan is told apart
// by its weakest topic.
class PlanGates
{
public:
    // A second read for the same learner overwrites the entry here; the earlier promise stays
    // reachable through the vector below.
    std::map<QString, std::shared_ptr<QPromise<StudyPlanDashboardState>>> pending; // the last per learner
    std::vector<std::shared_ptr<QPromise<StudyPlanDashboardState>>> all;           // every read, in order
    int reads = 0;

    // Hands out a future that is started but has no result, so the awaiting read stays suspended
    // until its promise is finished or failed. The count rises at once, which lets a test check it
    // straight after the change that caused the read.
    QFuture<StudyPlanDashboardState> open(const QString &learner)
    {
        ++reads;
        auto promise = std::make_shared<QPromise<StudyPlanDashboardState>>();
        promise->start();
        pending[learner] = promise;
        all.push_back(promise);
        return promise->future();
    }
    // at() throws for a learner with no read begun, so a missing read cannot pass unnoticed.
    void release(const QString &learner, const QString &plan) { finish(pending.at(learner), plan); }
    void releaseRead(int read, const QString &plan) { finish(all.at(std::size_t(read)), plan); }

    // The result goes in before finish(), since a finished promise takes no more results.
    static void finish(const std::shared_ptr<QPromise<StudyPlanDashboardState>> &promise, const QString &plan)
    {
        StudyPlanDashboardState state;
        state.weakestTopicTitle = plan;
        promise->addResult(std::move(state));
        promise->finish();
    }
    // Ends the learner's latest read with an exception, which is thrown again at the co_await in
    // the card's plan source.
    void fail(const QString &learner)
    {
        auto promise = pending.at(learner);
        promise->setException(std::make_exception_ptr(StateError(QStringLiteral("broken"))));
        promise->finish();
    }
};

// The localUserId must be set: the plan source dereferences it to choose the gate.
User planLearner(const QString &id)
{
    User user(id, QStringLiteral("0801"), id);
    user.localUserId = id;
    return user;
}

}

class TestStudyPlanCard : public QObject
{
    Q_OBJECT

    AppState _appState;
    // The plan source keeps a raw pointer to the gates. Each card is local to its test, so it is
    // gone before the next init() replaces them.
    std::unique_ptr<PlanGates> _gates;
    std::unique_ptr<InstalledPreferredSubjects> _subjects;

    // A card over the test's appState, complete as its view makes it (the first read begins).
    std::unique_ptr<StudyPlanCardController> completeCard()
    {
        PlanGates *gates = _gates.get();
        AppState *appState = &_appState;
        StudyPlanCardController::Sources sources;
        sources.studyPlan = [gates, appState]() -> QCoro::Task<StudyPlanDashboardState> {
            // The learner is looked up when the read starts, so the gate belongs to whoever was
            // active then, even if the profile changes while the read waits.
            QFuture<StudyPlanDashboardState> future = gates->open(*appState->activeProfile->localUserId);
            // After this wait the code may use locals but not the captures: those live in the
            // closure, not in the coroutine, and the closure can go with the card while a read is
            // still waiting.
            StudyPlanDashboardState plan = co_await future;
            co_return plan;
        };
        auto card = std::make_unique<StudyPlanCardController>(nullptr, std::move(sources));
        // The state goes in before completion, because completion starts the first read. The next
        // two calls stand in for the QML engine.
        card->setAppState(&_appState);
        card->classBegin();
        card->componentComplete();
        return card;
    }
    // A plan without a weakest topic gives the empty string, so comparing with QString() means
    // that no released plan is shown.
    static QString shown(const StudyPlanCardController &card)
    {
        return card.planState().weakestTopicTitle.value_or(QString());
    }

private slots:
    void init()
    {
        _gates = std::make_unique<PlanGates>();
        PreferredSubjects::Sources subjects;
        subjects.read = []() -> QCoro::Task<SubjectChoices> { co_return SubjectChoices {}; };
        subjects.save = [](SubjectChoices, qint64) -> QCoro::Task<> { co_return; };
        _subjects = std::make_unique<InstalledPreferredSubjects>(std::move(subjects));
        _appState.activeProfile = planLearner(QStringLiteral("usr_a"));
    }
    void cleanup() { _subjects.reset(); }

    void aCompleteCardShowsTodaysPlan()
    {
        auto card = completeCard();
        // The first read is still held at its gate, so the spy is in place before its plan can
        // arrive.
        QSignalSpy changed(card.get(), &StudyPlanCardController::planChanged);
        QCOMPARE(_gates->reads, 1);
        QVERIFY(!card->planState().hasSettings());
        _gates->release(QStringLiteral("usr_a"), QStringLiteral("plan a"));
        QTRY_COMPARE(shown(*card), QStringLiteral("plan a"));
        QCOMPARE(changed.count(), 1);
    }

    // A profile switch empties the preferred subjects (the dashboard's refresh): the card reads
    // the new learner's plan, and the old learner's read, whenever it ends, shows nothing.
    void switchDuringAReadDropsTheOldLearnersPlan_data()
    {
        QTest::addColumn<bool>("oldFinishesLast");
        QTest::newRow("old plan arrives after the new one") << true;
        QTest::newRow("old plan arrives before the new one") << false;
    }
    void switchDuringAReadDropsTheOldLearnersPlan()
    {
        QFETCH(bool, oldFinishesLast);
        auto card = completeCard();
        // The profile changes before the subjects are cleared: clearing starts the read at once,
        // and in the other order the second gate would again be usr_a's.
        _appState.activeProfile = planLearner(QStringLiteral("usr_b"));
        PreferredSubjects::instance().clear();
        QCOMPARE(_gates->reads, 2);
        if (oldFinishesLast) {
            _gates->release(QStringLiteral("usr_b"), QStringLiteral("plan b"));
            QTRY_COMPARE(shown(*card), QStringLiteral("plan b"));
            _gates->release(QStringLiteral("usr_a"), QStringLiteral("plan a"));
        } else {
            _gates->release(QStringLiteral("usr_a"), QStringLiteral("plan a"));
            // Waiting for the old read to be handled, and then for posted events, gives a wrongly
            // applied plan time to appear before the check that nothing is shown.
            QVERIFY(waitFutureHandled(_gates->pending.at(QStringLiteral("usr_a"))->future()));
            QVERIFY(waitPostedEvents());
            QCOMPARE(shown(*card), QString());
            _gates->release(QStringLiteral("usr_b"), QStringLiteral("plan b"));
        }
        QVERIFY(waitFutureHandled(_gates->pending.at(QStringLiteral("usr_a"))->future()));
        QVERIFY(waitFutureHandled(_gates->pending.at(QStringLiteral("usr_b"))->future()));
        QVERIFY(waitPostedEvents());
        QTRY_COMPARE(shown(*card), QStringLiteral("plan b"));
    }

    void aFailingReadShowsTheEmptyPlan()
    {
        auto card = completeCard();
        _gates->release(QStringLiteral("usr_a"), QStringLiteral("plan a"));
        QTRY_COMPARE(shown(*card), QStringLiteral("plan a"));
        // This puts a new promise under usr_a, so the failure below hits the second read and not
        // the one already finished.
        StudyPlanUpdates::instance().settingsSaved(); // read again
        QTest::ignoreMessage(QtWarningMsg, "Today's study plan could not be read: broken");
        _gates->fail(QStringLiteral("usr_a"));
        // The plan shown earlier is replaced by the empty one, not left standing.
        QTRY_COMPARE(shown(*card), QString());
        QVERIFY(!card->planState().hasSettings());
        QVERIFY(card->planState().tasks.empty());
    }

    // Each change that reads the plan again, once.
    void changesReadThePlanAgain_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("preferred subjects saved") << "save";
        QTest::newRow("plan settings stored") << "settings";
    }
    void changesReadThePlanAgain()
    {
        QFETCH(QString, change);
        auto card = completeCard();
        // The first read ends before the change, so the later release by learner reaches the
        // second read.
        _gates->release(QStringLiteral("usr_a"), QStringLiteral("plan a"));
        QTRY_COMPARE(shown(*card), QStringLiteral("plan a"));
        if (change == QLatin1String("save"))
            awaitTask(PreferredSubjects::instance().save({ { QStringLiteral("30"), QStringLiteral("Chemistry") } }, 3));
        else
            StudyPlanUpdates::instance().settingsSaved();
        QCOMPARE(_gates->reads, 2);
        _gates->release(QStringLiteral("usr_a"), QStringLiteral("new plan"));
        QTRY_COMPARE(shown(*card), QStringLiteral("new plan"));
    }

    // Two reads for the same learner: the earlier one ending last does not replace the later plan.
    void anEarlierReadEndingLastIsDropped()
    {
        auto card = completeCard();
        // The first read is deliberately left waiting: index 0 is the read from completion, index
        // 1 the one this save starts.
        awaitTask(PreferredSubjects::instance().save({ { QStringLiteral("30"), QStringLiteral("Chemistry") } }, 3));
        QCOMPARE(_gates->reads, 2);
        _gates->releaseRead(1, QStringLiteral("after the save"));
        QTRY_COMPARE(shown(*card), QStringLiteral("after the save"));
        _gates->releaseRead(0, QStringLiteral("before the save"));
        QVERIFY(waitFutureHandled(_gates->all.at(0)->future()));
        QVERIFY(waitPostedEvents());
        QCOMPARE(shown(*card), QStringLiteral("after the save"));
    }

    void aCardDestroyedDuringAReadIsNeverTouched()
    {
        QStringList reported;
        // Errors are gathered while the orphaned read ends, so one raised in its coroutine fails
        // the test.
        ErrorSink::setHandler([&reported](const QString &text) { reported << text; });
        auto card = completeCard();
        card.reset();
        _gates->release(QStringLiteral("usr_a"), QStringLiteral("plan a"));
        QVERIFY(waitFutureHandled(_gates->pending.at(QStringLiteral("usr_a"))->future()));
        QVERIFY(waitPostedEvents());
        // Gone cards follow nothing any more.
        PreferredSubjects::instance().clear();
        StudyPlanUpdates::instance().settingsSaved();
        // A card still connected would have raised the count with each of the two changes above.
        QCOMPARE(_gates->reads, 1);
        QVERIFY2(reported.isEmpty(), qPrintable(reported.join(QLatin1Char('\n'))));
        ErrorSink::setHandler({});
    }
};

BP_TEST_GUILESS_MAIN(TestStudyPlanCard)
#include "test_study_plan_card.moc"
