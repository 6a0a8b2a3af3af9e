/*
 * Reads the three figures of the home page from replaceable sources and publishes them as
 * properties. Both entry points, onInit() and componentComplete(), first connect to
 * DashboardUpdates, so a change signalled while the first load runs is not missed. A full load
 * starts its three reads together, awaits them in turn and reports the first failure only after
 * the others have ended. The streak and the subjects remember the learner they were read for and
 * are dropped when another one is active by the time the answer arrives.
 */
#include "home_dashboard_controller.h"

#include "dashboard_updates.h"

#include "core/state/app_state.h"
#include "model/packages/package.h"
#include "storage/database/app_notification_db.h"
#include "storage/practice/streak_count_db.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

#include <exception>

namespace {

// Built on first use, so setDefaultSources() may run at any point before a controller is made;
// controllers that already exist keep the sources they copied.
HomeDashboardController::Sources &installedSources()
{
    static HomeDashboardController::Sources sources;
    return sources;
}

template <typename F>
void fill(F &field, const F &installedField)
{
    // A source given by the caller wins; the installed one is copied, not moved, because later
    // controllers need it too.
    if (!field && installedField)
        field = installedField;
}

// The missing sources: the installed ones, else those of the running program.
HomeDashboardController::Sources withDefaults(HomeDashboardController::Sources sources)
{
    const HomeDashboardController::Sources &given = installedSources();
    fill(sources.unreadNotificationCount, given.unreadNotificationCount);
    fill(sources.currentStreak, given.currentStreak);

    // Reached with an empty field only when neither the caller nor the installed sources supplied
    // one.
    if (!sources.unreadNotificationCount)
        sources.unreadNotificationCount = []() -> QCoro::Task<qint64> {
            // A local of the coroutine, so the store object lives until the awaited count has
            // arrived.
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
    return sources;
}

}

void HomeDashboardController::setDefaultSources(Sources sources)
{
    installedSources() = std::move(sources);
}

HomeDashboardController::HomeDashboardController(AppState *appState, Sources sources, QObject *parent)
    : PageController(parent)
    , _appState(appState)
    , _sources(withDefaults(std::move(sources)))
    , _subjects(&PreferredSubjects::instance())
{
}

HomeDashboardController::~HomeDashboardController() = default;

AppState &HomeDashboardController::appState() const
{
    // _appState is a QPointer: it also reads as null once the given state has been destroyed, and
    // the app-wide instance takes over then.
    return _appState ? *_appState : AppState::instance();
}

void HomeDashboardController::setAppState(AppState *appState)
{
    if (_appState == appState)
        return;
    _appState = appState;
    emit appStateChanged();
}

PreferredSubjectsModel *HomeDashboardController::userSubjectsModel() const
{
    return _subjects ? _subjects->model() : nullptr;
}

const SubjectChoices &HomeDashboardController::userSubjects() const
{
    // Static because the method returns a reference, which must outlive the call when the subjects
    // service is gone.
    static const SubjectChoices none;
    return _subjects ? _subjects->choices() : none;
}

void HomeDashboardController::onInit()
{
    followUpdates();
    spawn(loadDashboardState());
}

void HomeDashboardController::componentComplete()
{
    followUpdates();
    PageController::componentComplete();
}

void HomeDashboardController::followUpdates()
{
    // onInit() and componentComplete() both come here; a second set of connections would start
    // every reload twice.
    if (_followsUpdates)
        return;
    _followsUpdates = true;
    DashboardUpdates &updates = DashboardUpdates::instance();
    // With this as the context object, Qt drops both connections when the controller is destroyed,
    // so the captured pointer is not used afterwards.
    connect(&updates, &DashboardUpdates::studyDayRecorded, this, [this] { spawn(loadStreakCount()); });
    connect(&updates, &DashboardUpdates::reloadForLearner, this,
            [this](std::vector<QCoro::Task<>> *reloads) { reloads->push_back(refreshForActiveUser()); });
}

std::optional<QString> HomeDashboardController::activeLocalUserId() const
{
    const AppState &state = appState();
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

QCoro::Task<> HomeDashboardController::loadDashboardState()
{
    co_await loadOrThrow();
}

QCoro::Task<> HomeDashboardController::loadPage()
{
    // Lives in the coroutine frame, so it can still be asked after an await during which the
    // controller was destroyed.
    const QPointer<HomeDashboardController> guard(this);
    // Started together; each runs until its first wait.
    QCoro::Task<> loads[] = { loadNotificationCount(), loadStreakCount(), loadUserSubjects() };
    std::exception_ptr firstFailure;
    for (auto &load : loads) {
        try {
            co_await std::move(load);
        } catch (const OwnerGone &) {
            // Without its owner the load has no one to report to, so it ends here instead of
            // waiting for the remaining reads.
            throw;
        } catch (...) {
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    // Tested before the stored failure: a read may have failed for its own reason while the
    // controller went away, and callers must then see OwnerGone rather than an ordinary error.
    if (!guard)
        throw OwnerGone();
    if (firstFailure)
        std::rethrow_exception(firstFailure);
    emit loaded();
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
    // Taken before the wait and compared after it. If learner A's read is under way when B becomes
    // active, A's streak of 5 is discarded and the value set for B stays. Two absent profiles
    // compare equal, so a count read without a profile is applied while there is still none.
    const std::optional<QString> learner = activeLocalUserId();
    const qint64 count = co_await guarded(this, _sources.currentStreak());
    if (activeLocalUserId() == learner)
        setStreakCount(int(count));
}

QCoro::Task<> HomeDashboardController::loadUserSubjects()
{
    // The service can be destroyed independently of this controller, so it is held weakly and
    // tested again after the wait.
    const QPointer<PreferredSubjects> subjects = _subjects;
    if (!subjects)
        co_return;
    const std::optional<QString> learner = activeLocalUserId();
    SubjectChoices read = co_await guarded(this, subjects->read());
    if (subjects && activeLocalUserId() == learner)
        subjects->show(std::move(read));
}

QCoro::Task<> HomeDashboardController::refreshForActiveUser()
{
    // The figures are emptied before the first wait, so the previous learner's values are not on
    // show while the new ones are read, nor left behind if the load fails.
    if (_notificationCount != 0) {
        _notificationCount = 0;
        emit notificationCountChanged();
    }
    setStreakCount(0);
    if (_subjects)
        _subjects->clear();
    co_await loadDashboardState();
}
