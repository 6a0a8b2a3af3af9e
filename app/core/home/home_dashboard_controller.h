#pragma once

#include "model/packages/package_stores.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorofwd.h>

#include <functional>
#include <optional>

class AppGlobalProvider;

// The figures of the home page at a glance: unread announcements, the current study streak, the
// learner's preferred subjects of the active package and today's study-plan summary. Its loads
// run concurrently; every load that belongs to one learner applies its result only while that
// learner is still the active one, so a profile switch during a load never shows one learner's
// figures to another.
//
// One controller is registered on first use (homeDashboardController()) and lives until it is
// unregistered; registering it starts the full load.
class HomeDashboardController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through homeDashboardController")
    Q_PROPERTY(int notificationCount READ notificationCount NOTIFY notificationCountChanged)
    Q_PROPERTY(int streakCount READ streakCount NOTIFY streakCountChanged)
    Q_PROPERTY(QVariantList userSubjectList READ userSubjectList NOTIFY userSubjectsChanged)
    Q_PROPERTY(QVariant studyPlanState READ studyPlanState NOTIFY studyPlanStateChanged)

public:
    // Where the figures come from. Missing sources take the defaults of the running program.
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
        // Asks the main server for newer announcements (stores them itself) and calls the
        // callback only when the request succeeded. No loading flag, no failure message.
        std::function<void(std::function<void()>)> retrieveNotifications;
    };

    // Installed by the study-plan and announcement subsystems at start-up; until then the
    // dashboard shows the empty study-plan state and fetches nothing.
    static void setStudyPlanSource(std::function<QCoro::Task<QVariant>()> source, QVariant emptyState = {});
    static void setAnnouncementFetcher(std::function<void(std::function<void()>)> fetcher);

    // provider: the app-wide state (App.provider when none is given).
    explicit HomeDashboardController(AppGlobalProvider *provider = nullptr, Sources sources = {},
                                     QObject *parent = nullptr);

    // The registered controller, or nullptr.
    static HomeDashboardController *registered();
    // Registers a controller (starting its full load); nullptr removes the registration.
    static void registerInstance(HomeDashboardController *controller);

    int notificationCount() const { return _notificationCount; }
    int streakCount() const { return _streakCount; }
    const SubjectChoices &userSubjects() const { return _userSubjects; }
    QVariantList userSubjectList() const;
    QVariant studyPlanState() const { return _studyPlanState; }
    static QVariant emptyStudyPlanState();

    // Run when the controller is registered: starts the full load without waiting.
    void onInit();

    // All four figures together; fails with the first failure, and then fetches nothing.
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

signals:
    void notificationCountChanged();
    void streakCountChanged();
    void userSubjectsChanged();
    void studyPlanStateChanged();

private:
    std::optional<QString> activeLocalUserId() const;
    void setStreakCount(int count);
    void setUserSubjects(SubjectChoices subjects);
    void setStudyPlanState(QVariant state);

    AppGlobalProvider *_provider;
    Sources _sources;
    int _notificationCount = 0;
    int _streakCount = 0;
    SubjectChoices _userSubjects;
    QVariant _studyPlanState;
};

// The one dashboard controller: made and registered on first use.
HomeDashboardController &homeDashboardController();
