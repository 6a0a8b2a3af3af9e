#pragma once

#include "preferred_subjects_model.h"
#include "core/state/app_state.h"
#include "core/state/page_controller.h"
#include "model/packages/package_stores.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <optional>

// The figures of the home page at a glance: unread announcements, the current study streak, the
// learner's preferred subjects of the active package and today's study-plan summary. Its loads
// run concurrently; every load that belongs to one learner applies its result only while that
// learner is still the active one, so a profile switch during a load never shows one learner's
// figures to another.
//
// The dashboard page creates it and hands it the app-wide state:
//     HomeDashboardController { id: dashboard; provider: page.provider }
// Once the page is complete it becomes the registered controller (the one a profile switch
// refreshes) and starts the full load; a failed load shows in errorText until retry(). Every
// await is guarded, so a page that goes away during a load is never touched again. Views
// without the page reach the registered controller through homeDashboardController(), which
// makes one when none is registered.
class HomeDashboardController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    // The app-wide state; App.provider when none is set.
    Q_PROPERTY(AppState *provider READ providerObject WRITE setProvider NOTIFY providerChanged)
    Q_PROPERTY(int notificationCount READ notificationCount NOTIFY notificationCountChanged)
    Q_PROPERTY(int streakCount READ streakCount NOTIFY streakCountChanged)
    Q_PROPERTY(PreferredSubjectsModel *userSubjects READ userSubjectsModel CONSTANT)
    Q_PROPERTY(QVariant studyPlanState READ studyPlanState NOTIFY studyPlanStateChanged)

public:
    // Where the figures come from. Missing sources take the installed ones (setDefaultSources,
    // setStudyPlanSource, setAnnouncementFetcher), else the defaults of the running program.
    struct Sources
    {
        // Stored announcements never viewed (shared by all profiles).
        std::function<QCoro::Task<qint64>()> unreadNotificationCount;
        // The active learner's current run of study days; 0 when there is none.
        std::function<QCoro::Task<qint64>()> currentStreak;
        // The active learner's preferred subjects of the active package; fails without a package.
        std::function<QCoro::Task<SubjectChoices>()> userSubjects;
        // Stores the preferred subjects of one exam content of the active package.
        std::function<QCoro::Task<void>(SubjectChoices, qint64)> saveUserSubjects;
        // Today's study-plan summary of the active learner (may fail).
        std::function<QCoro::Task<QVariant>()> studyPlan;
        // Asks the main server for newer announcements (stores nothing) and calls the callback
        // only when the request succeeded. No loading flag, no failure message.
        std::function<void(std::function<void()>)> retrieveNotifications;
    };

    // Installed by the study-plan and announcement subsystems at start-up; until then the
    // dashboard shows the empty study-plan state and fetches nothing.
    static void setStudyPlanSource(std::function<QCoro::Task<QVariant>()> source, QVariant emptyState = {});
    static void setAnnouncementFetcher(std::function<void(std::function<void()>)> fetcher);
    // The sources of every controller made later without its own (the page's controller); the
    // fields left empty keep the installed or built-in ones. Empty sources restore those (tests).
    static void setDefaultSources(Sources sources);

    // provider: the app-wide state (App.provider when none is given).
    explicit HomeDashboardController(AppState *provider = nullptr, Sources sources = {}, QObject *parent = nullptr);
    ~HomeDashboardController() override;

    // The registered controller, or nullptr.
    static HomeDashboardController *registered();
    // Registers a controller (starting its full load); nullptr removes the registration.
    static void registerInstance(HomeDashboardController *controller);

    AppState *providerObject() const { return _provider; }
    void setProvider(AppState *provider);
    int notificationCount() const { return _notificationCount; }
    int streakCount() const { return _streakCount; }
    PreferredSubjectsModel *userSubjectsModel() const { return _userSubjects; }
    const SubjectChoices &userSubjects() const;
    QVariant studyPlanState() const { return _studyPlanState; }
    static QVariant emptyStudyPlanState();

    // Run when the controller is registered: starts the full load without waiting (an escaping
    // failure goes to the error log).
    void onInit();

    // All four figures together; fails with the first failure (also shown in errorText), and
    // then fetches nothing.
    QCoro::Task<void> loadDashboardState();
    QCoro::Task<void> loadNotificationCount();
    QCoro::Task<void> loadStreakCount();
    QCoro::Task<void> loadUserSubjects();
    // Never fails: a failing source gives the empty state.
    QCoro::Task<void> loadStudyPlan();
    // Starts the announcement fetch; on success the unread count is loaded again.
    void retrieveNotificationsFromServer();
    // Clears every figure and loads them again (after a profile switch).
    QCoro::Task<void> refreshForActiveUser();
    // Stores the preferred subjects of one exam content, shows them and reloads the plan.
    QCoro::Task<void> saveUserSubjects(SubjectChoices subjects, qint64 examContentId);

    // The page is complete: registers this controller and starts its full load (retry() starts
    // it again); its failure shows in errorText.
    void componentComplete() override;

signals:
    void providerChanged();
    void notificationCountChanged();
    void streakCountChanged();
    void studyPlanStateChanged();

protected:
    // The four figures together; fails with the first failure.
    QCoro::Task<void> loadPage() override;

private:
    AppState &provider() const;
    std::optional<QString> activeLocalUserId() const;
    void setStreakCount(int count);
    void setUserSubjects(SubjectChoices subjects);
    void setStudyPlanState(QVariant state);

    QPointer<AppState> _provider;
    Sources _sources;
    int _notificationCount = 0;
    int _streakCount = 0;
    PreferredSubjectsModel *_userSubjects;
    QVariant _studyPlanState;
};

// The registered dashboard controller: made and registered on first use when no page made one.
HomeDashboardController &homeDashboardController();
