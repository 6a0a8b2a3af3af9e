#include "home_dashboard_controller.h"

#include "core/state/app_state.h"
#include "model/packages/package.h"
#include "storage/database/app_notification_db.h"
#include "storage/practice/streak_count_db.h"
#include "support/async.h"

#include <QCoreApplication>
#include <qcoro/qcorotask.h>

#include <exception>

namespace {

QPointer<HomeDashboardController> &dashboardRegistration()
{
    static QPointer<HomeDashboardController> controller;
    return controller;
}

struct Installed
{
    HomeDashboardController::Sources sources;
    QVariant emptyStudyPlanState;
    std::function<QCoro::Task<QVariant>()> studyPlan;
    std::function<void(std::function<void()>)> retrieveNotifications;
};

Installed &installed()
{
    static Installed value;
    return value;
}

template <typename F>
void fill(F &field, const F &installedField)
{
    if (!field && installedField)
        field = installedField;
}

// The missing sources: the installed ones, else those of the running program. The built-in ones
// read the controller's provider when they run, so a provider set after construction is used.
HomeDashboardController::Sources withDefaults(HomeDashboardController::Sources sources,
                                              std::function<AppState &()> provider)
{
    const HomeDashboardController::Sources &given = installed().sources;
    fill(sources.unreadNotificationCount, given.unreadNotificationCount);
    fill(sources.currentStreak, given.currentStreak);
    fill(sources.userSubjects, given.userSubjects);
    fill(sources.saveUserSubjects, given.saveUserSubjects);
    fill(sources.studyPlan, given.studyPlan);
    fill(sources.retrieveNotifications, given.retrieveNotifications);

    if (!sources.unreadNotificationCount)
        sources.unreadNotificationCount = []() -> QCoro::Task<qint64> {
            const AppNotificationDb notifications;
            const qint64 count = co_await notifications.unreadNotificationCount();
            co_return count;
        };
    if (!sources.currentStreak) {
        sources.currentStreak = []() -> QCoro::Task<qint64> {
            const StreakCountDb streaks;
            const auto run = co_await streaks.currentStreakCount();
            co_return run ? run->count : 0;
        };
    }
    if (!sources.userSubjects) {
        sources.userSubjects = [provider]() -> QCoro::Task<SubjectChoices> {
            const auto package = provider().package;
            if (!package)
                throw StateError(QStringLiteral("No package is active."));
            SubjectChoices subjects = co_await package->userSubjects();
            co_return subjects;
        };
    }
    if (!sources.saveUserSubjects) {
        sources.saveUserSubjects = [provider](SubjectChoices subjects, qint64 examContentId) -> QCoro::Task<> {
            const auto package = provider().package;
            if (!package)
                throw StateError(QStringLiteral("No package is active."));
            co_await package->saveUserSubjects(std::move(subjects), examContentId);
        };
    }
    if (!sources.studyPlan && installed().studyPlan)
        sources.studyPlan = installed().studyPlan;
    if (!sources.retrieveNotifications)
        sources.retrieveNotifications = installed().retrieveNotifications;
    return sources;
}

}

void HomeDashboardController::setStudyPlanSource(std::function<QCoro::Task<QVariant>()> source, QVariant emptyState)
{
    installed().studyPlan = std::move(source);
    installed().emptyStudyPlanState = std::move(emptyState);
}

void HomeDashboardController::setAnnouncementFetcher(std::function<void(std::function<void()>)> fetcher)
{
    installed().retrieveNotifications = std::move(fetcher);
}

void HomeDashboardController::setDefaultSources(Sources sources)
{
    installed().sources = std::move(sources);
}

QVariant HomeDashboardController::emptyStudyPlanState()
{
    return installed().emptyStudyPlanState;
}

HomeDashboardController::HomeDashboardController(AppState *provider, Sources sources, QObject *parent)
    : PageController(parent)
    , _provider(provider)
    , _sources(withDefaults(std::move(sources), [this]() -> AppState & { return this->provider(); }))
    , _userSubjects(new PreferredSubjectsModel(this))
    , _studyPlanState(emptyStudyPlanState())
{
}

HomeDashboardController::~HomeDashboardController() = default;

AppState &HomeDashboardController::provider() const
{
    return _provider ? *_provider : AppState::instance();
}

void HomeDashboardController::setProvider(AppState *provider)
{
    if (_provider == provider)
        return;
    _provider = provider;
    emit providerChanged();
}

HomeDashboardController *HomeDashboardController::registered()
{
    return dashboardRegistration().data();
}

void HomeDashboardController::registerInstance(HomeDashboardController *controller)
{
    dashboardRegistration() = controller;
    if (controller)
        controller->onInit();
}

HomeDashboardController &homeDashboardController()
{
    if (HomeDashboardController *controller = HomeDashboardController::registered())
        return *controller;
    // Kept for the rest of the run unless the registration is replaced.
    auto *controller = new HomeDashboardController(nullptr, {}, QCoreApplication::instance());
    HomeDashboardController::registerInstance(controller);
    return *controller;
}

const SubjectChoices &HomeDashboardController::userSubjects() const
{
    return _userSubjects->choices();
}

void HomeDashboardController::onInit()
{
    spawn(loadDashboardState());
}

void HomeDashboardController::componentComplete()
{
    dashboardRegistration() = this;
    PageController::componentComplete();
}

std::optional<QString> HomeDashboardController::activeLocalUserId() const
{
    const AppState &state = provider();
    if (!state.activeProfile)
        return std::nullopt;
    return state.activeProfile->localUserId;
}

void HomeDashboardController::setStreakCount(int count)
{
    if (_streakCount == count)
        return;
    _streakCount = count;
    emit streakCountChanged();
}

void HomeDashboardController::setUserSubjects(SubjectChoices subjects)
{
    _userSubjects->setChoices(std::move(subjects));
}

void HomeDashboardController::setStudyPlanState(QVariant state)
{
    _studyPlanState = std::move(state);
    emit studyPlanStateChanged();
}

QCoro::Task<> HomeDashboardController::loadDashboardState()
{
    co_await loadOrThrow();
}

QCoro::Task<> HomeDashboardController::loadPage()
{
    const QPointer<HomeDashboardController> guard(this);
    // Started together; each runs until its first wait.
    QCoro::Task<> loads[] = { loadNotificationCount(), loadStreakCount(), loadUserSubjects(), loadStudyPlan() };
    std::exception_ptr firstFailure;
    for (auto &load : loads) {
        try {
            co_await std::move(load);
        } catch (const OwnerGone &) {
            throw;
        } catch (...) {
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    if (!guard)
        throw OwnerGone();
    if (firstFailure)
        std::rethrow_exception(firstFailure);
    retrieveNotificationsFromServer();
}

QCoro::Task<> HomeDashboardController::loadNotificationCount()
{
    const qint64 count = co_await guarded(this, _sources.unreadNotificationCount());
    if (_notificationCount != int(count)) {
        _notificationCount = int(count);
        emit notificationCountChanged();
    }
}

QCoro::Task<> HomeDashboardController::loadStreakCount()
{
    const std::optional<QString> learner = activeLocalUserId();
    const qint64 count = co_await guarded(this, _sources.currentStreak());
    if (activeLocalUserId() == learner)
        setStreakCount(int(count));
}

QCoro::Task<> HomeDashboardController::loadUserSubjects()
{
    const std::optional<QString> learner = activeLocalUserId();
    SubjectChoices subjects = co_await guarded(this, _sources.userSubjects());
    if (activeLocalUserId() == learner)
        setUserSubjects(std::move(subjects));
}

QCoro::Task<> HomeDashboardController::loadStudyPlan()
{
    const std::optional<QString> learner = activeLocalUserId();
    QVariant state = emptyStudyPlanState();
    if (_sources.studyPlan) {
        try {
            state = co_await guarded(this, _sources.studyPlan());
        } catch (const OwnerGone &) {
            throw;
        } catch (...) {
            state = emptyStudyPlanState();
        }
    }
    if (activeLocalUserId() == learner)
        setStudyPlanState(std::move(state));
}

void HomeDashboardController::retrieveNotificationsFromServer()
{
    if (!_sources.retrieveNotifications)
        return;
    const QPointer<HomeDashboardController> guard(this);
    _sources.retrieveNotifications([guard] {
        if (guard)
            spawn(guard->loadNotificationCount());
    });
}

QCoro::Task<> HomeDashboardController::refreshForActiveUser()
{
    if (_notificationCount != 0) {
        _notificationCount = 0;
        emit notificationCountChanged();
    }
    setStreakCount(0);
    _userSubjects->clear();
    setStudyPlanState(emptyStudyPlanState());
    co_await loadDashboardState();
}

QCoro::Task<> HomeDashboardController::saveUserSubjects(SubjectChoices subjects, qint64 examContentId)
{
    QCoro::Task<> save = _sources.saveUserSubjects(subjects, examContentId);
    co_await guarded(this, std::move(save));
    setUserSubjects(std::move(subjects));
    co_await loadStudyPlan();
}
