/*
 * Runs the offers made shortly after launch, one at a time, and stops at the first that applies.
 * Every question and offer goes through a replaceable function, taken from the caller, else from
 * the installed defaults, else from the app's own services. After a one-second wait the steps run
 * in fixed order: first launch, pending exam, rating prompt, readiness invitation, course update
 * check. The result names the step that ended the run. The update check is spaced by a time kept
 * in the stored package settings.
 */
#include "background_actions_handler.h"

#include "content/updates/content_update_checker.h"
#include "core/dialogs/app_rating_prompt.h"
#include "core/state/app_state.h"
#include "exam/resume/pending_exam_check.h"
#include "exam/resume/pending_exam_dialog_controller.h"
#include "model/packages/package.h"
#include "model/packages/package_setting.h"
#include "model/packages/package_stores.h"
#include "progress/analysis/score_prediction.h"
#include "storage/prefs/pref_service.h"
#include "support/async.h"
#include "support/clock.h"
#include "support/errors.h"
#include "support/timers.h"

#include <qcoro/qcorotask.h>

namespace {

// Created on first use and shared by all handlers built afterwards.
BackgroundActionsHandler::Sources &installedLaunchSources()
{
    static BackgroundActionsHandler::Sources installed;
    return installed;
}

// Each field is settled on its own, so a caller can replace one function and keep the defaults for
// the rest. Since each field ends up filled, the launch steps call them without checking for a
// missing one.
BackgroundActionsHandler::Sources launchWithDefaults(BackgroundActionsHandler::Sources sources)
{
    const BackgroundActionsHandler::Sources &fallback = installedLaunchSources();
    if (!sources.isFirstLaunch)
        sources.isFirstLaunch = fallback.isFirstLaunch;
    if (!sources.isFirstLaunch)
        sources.isFirstLaunch = [] { return AppState::instance().isFirstLaunchFlag(); };
    if (!sources.activePackage)
        sources.activePackage = fallback.activePackage;
    if (!sources.activePackage)
        sources.activePackage = [] { return AppState::instance().package; };
    if (!sources.hasPendingExam)
        sources.hasPendingExam = fallback.hasPendingExam;
    if (!sources.hasPendingExam)
        sources.hasPendingExam = &PendingExamCheck::hasOfferablePendingExam;
    if (!sources.maybeShowRatingPrompt)
        sources.maybeShowRatingPrompt = fallback.maybeShowRatingPrompt;
    if (!sources.maybeShowRatingPrompt)
        sources.maybeShowRatingPrompt = &AppRatingPromptDialog::maybeShow;
    if (!sources.showScorePrediction)
        sources.showScorePrediction = fallback.showScorePrediction;
    if (!sources.showScorePrediction)
        sources.showScorePrediction = [] { return PrefService::instance().showScorePrediction(); };
    // The offers of the features: exam's pending-exam dialog, progress analytics' readiness
    // invitation and the content layer's update check.
    if (!sources.pendingExamDialog)
        sources.pendingExamDialog = fallback.pendingExamDialog;
    // This field and the two after it wrap a function that may itself be empty. An unset field
    // gets the default, while a field set to an empty function stays as it is and switches that
    // offer off.
    if (!sources.pendingExamDialog)
        sources.pendingExamDialog = &PendingExamDialogController::open;
    if (!sources.readinessInvitation)
        sources.readinessInvitation = fallback.readinessInvitation;
    if (!sources.readinessInvitation)
        sources.readinessInvitation = &ScorePredictionDialog::generalPop;
    if (!sources.courseUpdateCheck)
        sources.courseUpdateCheck = fallback.courseUpdateCheck;
    if (!sources.courseUpdateCheck)
        sources.courseUpdateCheck = &ContentUpdateChecker::checkForCourseUpdatesAtLaunch;
    return sources;
}

// Records now as the package's last update check, in the stored package settings.
QCoro::Task<> stampCheckTime(qint64 packageId, qint64 nowMs)
{
    PackageStores &stores = PackageStores::instance();
    PackageSettingsMap settings = co_await stores.packageSettings();
    const QString key = QString::number(packageId);
    auto it = settings.find(key);
    // An entry may be missing or present with a null pointer. insert_or_assign covers both,
    // whereas a plain insert would leave the null in place.
    if (it == settings.end() || !it->second)
        it = settings.insert_or_assign(key, std::make_shared<PackageSetting>(packageId)).first;
    it->second->course_update_check_time = nowMs;
    // The store is written as a whole map, so the settings of the other packages read above go
    // back with it.
    co_await stores.savePackageSettings(std::move(settings));
}

}

void BackgroundActionsHandler::setDefaultSources(Sources sources)
{
    // Handlers built earlier keep the functions they copied; only later ones see the change.
    installedLaunchSources() = std::move(sources);
}

BackgroundActionsHandler::BackgroundActionsHandler(Sources sources)
    : _sources(launchWithDefaults(std::move(sources)))
{
}

void BackgroundActionsHandler::runLaunchActions()
{
    // The handler lives as long as its actions; nothing cancels them when the page closes.
    auto handler = std::make_shared<BackgroundActionsHandler>(*this);
    // The handler is passed as a parameter, not captured: a coroutine keeps its parameters in its
    // own frame, while captures would vanish with the temporary lambda at the first suspension.
    spawn([](std::shared_ptr<BackgroundActionsHandler> self) -> QCoro::Task<> {
        co_await sleepFor(std::chrono::seconds(1));
        co_await self->performLaunchActions();
    }(std::move(handler)));
}

QCoro::Task<BackgroundActionsHandler::LaunchAction> BackgroundActionsHandler::performLaunchActions()
{
    // On a first launch no offer is made at all, not even the update check.
    if (_sources.isFirstLaunch())
        co_return LaunchAction::firstLaunch;

    const bool pending = co_await _sources.hasPendingExam();
    // With an empty dialog function a pending exam does not end the run, and the next steps still
    // get their turn.
    if (pending && *_sources.pendingExamDialog) {
        (*_sources.pendingExamDialog)();
        co_return LaunchAction::pendingExam;
    }
    if (co_await _sources.maybeShowRatingPrompt())
        co_return LaunchAction::ratingPrompt;
    if (co_await showScorePrediction())
        co_return LaunchAction::readiness;
    // The package is asked for only now, after the earlier waits, so a switch made during them is
    // respected.
    if (co_await checkForCourseUpdates(_sources.activePackage()))
        co_return LaunchAction::courseUpdateCheck;
    co_return LaunchAction::none;
}

QCoro::Task<bool> BackgroundActionsHandler::showScorePrediction()
{
    try {
        const bool show = co_await _sources.showScorePrediction();
        if (!show || !*_sources.readinessInvitation)
            co_return false;
        (*_sources.readinessInvitation)();
        co_return true;
    } catch (...) {
        // A failure here, in the question or in the invitation, counts as not shown, so the update
        // check still runs.
        co_return false;
    }
}

// Needs an active package and throws without one. A true result comes only from the check function
// itself; recording the first time or being too early gives false.
QCoro::Task<bool> BackgroundActionsHandler::checkForCourseUpdates(std::shared_ptr<Package> package)
{
    if (!package)
        throw StateError(QStringLiteral("No package is active."));
    const std::shared_ptr<PackageSetting> setting = co_await package->getPackageSetting();
    const QDateTime now = Clock::instance().now();
    if (!setting || !setting->course_update_check_time) {
        // Never checked: the weekly rhythm starts now instead of never.
        if (setting)
            setting->course_update_check_time = now.toMSecsSinceEpoch();
        // The assignment above changes the setting object just read; this writes the same moment
        // to the store and creates the entry if there was none.
        co_await stampCheckTime(package->id, now.toMSecsSinceEpoch());
        co_return false;
    }
    const QDateTime lastCheck = QDateTime::fromMSecsSinceEpoch(*setting->course_update_check_time);
    // A gap exactly as long as the interval is already due. If the clock was set back, the gap is
    // negative, for example -3600 for a time one hour ahead, and the check waits too.
    if (lastCheck.secsTo(now) < updateCheckIntervalSeconds)
        co_return false;
    if (!*_sources.courseUpdateCheck)
        co_return false;
    // The local copy lives in this coroutine's frame, so the function object stays alive while its
    // task is awaited.
    CourseUpdateCheck check = *_sources.courseUpdateCheck;
    co_return co_await check(std::move(package));
}
