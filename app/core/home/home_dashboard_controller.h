#pragma once

#include "preferred_subjects.h"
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

// The figures of the home page at a glance: unread announcements, the current study streak and
// the learner's preferred subjects of the active package (held by PreferredSubjects, which the
// dashboard reads into). Its loads run concurrently; every load that belongs to one learner
// applies its result only while that learner is still the active one, so a profile switch during
// a load never shows one learner's figures to another. After each full load that succeeded it
// says loaded(), on which the announcements are fetched from the server.
//
// The dashboard page creates it and hands it the app-wide state:
//     HomeDashboardController { id: dashboard; appState: page.appState }
// Once the page is complete it starts the full load and from then on follows DashboardUpdates (a
// profile switch reloads every figure, a recorded study day the streak); a failed load shows in
// errorText until retry(). Every await is guarded, so a page that goes away during a load is never
// touched again.
class HomeDashboardController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    // The app-wide state; App.appState when none is set.
    Q_PROPERTY(AppState *appState READ appStateObject WRITE setAppState NOTIFY appStateChanged)
    Q_PROPERTY(int notificationCount READ notificationCount NOTIFY notificationCountChanged)
    Q_PROPERTY(int streakCount READ streakCount NOTIFY streakCountChanged)
    Q_PROPERTY(PreferredSubjectsModel *userSubjects READ userSubjectsModel CONSTANT)

public:
    // Where the figures come from. Missing sources take the installed ones (setDefaultSources),
    // else the defaults of the running program. The preferred subjects come from PreferredSubjects.
    struct Sources
    {
        // Stored announcements never viewed (shared by all profiles).
        std::function<QCoro::Task<qint64>()> unreadNotificationCount;
        // The active learner's current run of study days; 0 when there is none.
        std::function<QCoro::Task<qint64>()> currentStreak;
    };

    // The sources of every controller made later without its own (the page's controller); the
    // fields left empty keep the installed or built-in ones. Empty sources restore those (tests).
    static void setDefaultSources(Sources sources);

    // appState: the app-wide state (App.appState when none is given).
    explicit HomeDashboardController(AppState *appState = nullptr, Sources sources = {}, QObject *parent = nullptr);
    ~HomeDashboardController() override;

    AppState *appStateObject() const { return _appState; }
    void setAppState(AppState *appState);
    int notificationCount() const { return _notificationCount; }
    int streakCount() const { return _streakCount; }
    PreferredSubjectsModel *userSubjectsModel() const;
    const SubjectChoices &userSubjects() const;

    // For a controller made outside a page (the home shell's): follows DashboardUpdates and starts
    // the full load without waiting (an escaping failure goes to the error log).
    void onInit();

    // All three figures together; fails with the first failure (also shown in errorText), and
    // then says nothing; says loaded() once they all succeeded.
    QCoro::Task<void> loadDashboardState();
    QCoro::Task<void> loadNotificationCount();
    QCoro::Task<void> loadStreakCount();
    // Reads the preferred subjects into PreferredSubjects.
    QCoro::Task<void> loadUserSubjects();
    // Clears every figure and loads them again (after a profile switch).
    QCoro::Task<void> refreshForActiveUser();

    // The page is complete: follows DashboardUpdates and starts the full load (retry() starts it
    // again); its failure shows in errorText.
    void componentComplete() override;

signals:
    void appStateChanged();
    void notificationCountChanged();
    void streakCountChanged();
    // A full load succeeded.
    void loaded();

protected:
    // The three figures together; fails with the first failure.
    QCoro::Task<void> loadPage() override;

private:
    AppState &appState() const;
    std::optional<QString> activeLocalUserId() const;
    void setStreakCount(int count);
    // Reloads on DashboardUpdates' signals from now on (once).
    void followUpdates();

    QPointer<AppState> _appState;
    Sources _sources;
    int _notificationCount = 0;
    int _streakCount = 0;
    // The service in force when the controller was made.
    QPointer<PreferredSubjects> _subjects;
    bool _followsUpdates = false;
};
