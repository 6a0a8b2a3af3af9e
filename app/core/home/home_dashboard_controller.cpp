#include "home_dashboard_controller.h"

#include "core/state/app_global_provider.h"
#include "model/packages/package.h"
#include "storage/database/app_notification_db.h"
#include "storage/practice/streak_count_db.h"
#include "support/async.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVariantMap>

#include <exception>
#include <qcoro/qcorotask.h>

namespace {

QPointer<HomeDashboardController> &dashboardRegistration()
{
    static QPointer<HomeDashboardController> controller;
    return controller;
}

struct Installed
{
    std::function<QCoro::Task<QVariant>()> studyPlan;
    QVariant emptyStudyPlanState;
    std::function<void(std::function<void()>)> retrieveNotifications;
};

Installed &installed()
{
    static Installed value;
    return value;
}

HomeDashboardController::Sources withDefaults(HomeDashboardController::Sources sources, AppGlobalProvider *provider)
{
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
            const auto package = provider->package;
            if (!package)
                throw StateError(QStringLiteral("No package is active."));
            SubjectChoices subjects = co_await package->userSubjects();
            co_return subjects;
        };
    }
    if (!sources.saveUserSubjects) {
        sources.saveUserSubjects = [provider](SubjectChoices subjects, qint64 examContentId) -> QCoro::Task<> {
            const auto package = provider->package;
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

QVariant HomeDashboardController::emptyStudyPlanState()
{
    return installed().emptyStudyPlanState;
}

HomeDashboardController::HomeDashboardController(AppGlobalProvider *provider, Sources sources, QObject *parent)
    : QObject(parent)
    , _provider(provider ? provider : &AppGlobalProvider::instance())
    , _sources(withDefaults(std::move(sources), _provider))
    , _studyPlanState(emptyStudyPlanState())
{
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

QVariantList HomeDashboardController::userSubjectList() const
{
    QVariantList list;
    for (const auto &[id, name] : _userSubjects)
        list.append(QVariantMap { { QStringLiteral("id"), id }, { QStringLiteral("name"), name } });
    return list;
}

void HomeDashboardController::onInit()
{
    spawn(loadDashboardState());
}

std::optional<QString> HomeDashboardController::activeLocalUserId() const
{
    if (!_provider->activeProfile)
        return std::nullopt;
    return _provider->activeProfile->localUserId;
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
    _userSubjects = std::move(subjects);
    emit userSubjectsChanged();
}

void HomeDashboardController::setStudyPlanState(QVariant state)
{
    _studyPlanState = std::move(state);
    emit studyPlanStateChanged();
}

QCoro::Task<> HomeDashboardController::loadDashboardState()
{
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
    setUserSubjects({});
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
