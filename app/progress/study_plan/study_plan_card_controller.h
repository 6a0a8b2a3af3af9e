#pragma once

#include "study_plan_dashboard_state.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <optional>

// Q_PROPERTY pointers need their types complete.
#include "core/state/app_state.h"

class StudyPlanTask;

// The home page's study-plan card: today's plan of the active learner, and what its buttons do
// (open the set-up, start today's first task). The card makes it:
//     StudyPlanCardController { id: actions; appState: card.appState }
// The plan is read once the card is complete, again whenever the learner's preferred subjects are
// replaced (a save, a profile switch; see PreferredSubjects) and whenever plan settings are stored
// (StudyPlanUpdates). A read that fails shows the empty plan; a read applies its plan only while
// its learner is still the active one and no later read has begun, so a profile switch during a
// read never shows one learner's plan to another.
class StudyPlanCardController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The app-wide state (its active learner); App.appState when none is set.
    Q_PROPERTY(AppState *appState READ appStateObject WRITE setAppState NOTIFY appStateChanged)
    // Today's plan (a StudyPlanDashboardState; plan.tasks[0].title from QML).
    Q_PROPERTY(QVariant plan READ plan NOTIFY planChanged)

public:
    // Where the plan comes from: the stored settings and the plan generator unless a test gives
    // its own.
    struct Sources
    {
        // Today's plan of the active learner (may fail).
        std::function<QCoro::Task<StudyPlanDashboardState>()> studyPlan;
    };
    // The sources of every controller made later without its own (the card's); empty sources
    // restore the built-in ones (tests).
    static void setDefaultSources(Sources sources);

    explicit StudyPlanCardController(QObject *parent = nullptr, Sources sources = {});
    ~StudyPlanCardController() override;

    AppState *appStateObject() const { return _appState; }
    void setAppState(AppState *appState);
    QVariant plan() const { return QVariant::fromValue(_plan); }
    const StudyPlanDashboardState &planState() const { return _plan; }

    // Reads today's plan and shows it (the empty plan when the read fails).
    QCoro::Task<void> loadPlan();

    // Opens "/study-plan-onboarding"; a stored save there reads the plan again.
    Q_INVOKABLE void openPlanSetup();
    // Starts the first task: topic practice for its subject and topic, else the subject list of
    // its exam content (also when the subject or topic cannot be found).
    Q_INVOKABLE void continueTask();
    void continueTask(const StudyPlanTask &task);

    void classBegin() override {}
    // Follows the preferred subjects and the stored settings, and reads the plan.
    void componentComplete() override;

signals:
    void appStateChanged();
    void planChanged();

private:
    std::optional<QString> activeLocalUserId() const;
    void setPlan(StudyPlanDashboardState plan);
    QCoro::Task<void> openTopic(qint64 examContentId, qint64 subjectId, qint64 topicId);

    QPointer<AppState> _appState;
    Sources _sources;
    StudyPlanDashboardState _plan;
    // Counts the reads begun; only the latest applies its plan.
    int _reads = 0;
    bool _following = false;
};
