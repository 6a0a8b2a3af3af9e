#pragma once

#include <QtGlobal>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <memory>
#include <optional>

class Package;

// What the home page offers the learner once, one second after it opened: a pending exam to
// resume, else the rating prompt, else the one-time readiness invitation, else a subject update
// check when the last one lies 7 days or more back. Nothing on the first launch. The actions run
// outside any page: a failure goes to the error log and nothing is shown.
//
// The offers are the features' own: the exam engine's pending-exam dialog, progress analytics'
// readiness invitation and the content layer's update check (Sources; tests replace them).
class BackgroundActionsHandler
{
public:
    // Which action took the turn.
    enum class LaunchAction { none, firstLaunch, pendingExam, ratingPrompt, readiness, courseUpdateCheck };

    // The exam engine's "Pending Exam" dialog and progress analytics' readiness invitation, each
    // opened without waiting.
    using Offer = std::function<void()>;
    // The content layer's update check for a package: starts one without waiting when it is due,
    // and gives whether it started one.
    using CourseUpdateCheck = std::function<QCoro::Task<bool>(std::shared_ptr<Package>)>;

    // Where the decisions and the offers come from; the fields left empty take the installed ones
    // (setDefaultSources), else the running program's. An offer given as an empty function is not
    // there: it offers nothing and the chain goes on.
    struct Sources
    {
        // The first-launch flag of the app-wide state.
        std::function<bool()> isFirstLaunch;
        // The active package of the app-wide state (may be none).
        std::function<std::shared_ptr<Package>()> activePackage;
        // Whether the active learner left an exam of the active package unfinished (the exam
        // engine's check of its pending copy).
        std::function<QCoro::Task<bool>()> hasPendingExam;
        // AppRatingPromptDialog::maybeShow: true when it showed a prompt.
        std::function<QCoro::Task<bool>()> maybeShowRatingPrompt;
        // The learner's "show_score_prediction" flag.
        std::function<QCoro::Task<bool>()> showScorePrediction;
        std::optional<Offer> pendingExamDialog;
        std::optional<Offer> readinessInvitation;
        std::optional<CourseUpdateCheck> courseUpdateCheck;
    };
    // The sources of every handler made later; empty sources restore the program's (tests).
    static void setDefaultSources(Sources sources);

    // The interval between two launch-time update checks.
    static constexpr qint64 updateCheckIntervalSeconds = 604800;

    explicit BackgroundActionsHandler(Sources sources = {});

    // Returns at once; the actions run one second later (by the installed timer factory).
    void runLaunchActions();
    // The chain itself, without the wait: stops at the first action that applies.
    QCoro::Task<LaunchAction> performLaunchActions();
    // Whether the readiness invitation was opened: the learner's flag is set and there is an
    // invitation. Any failure gives false.
    QCoro::Task<bool> showScorePrediction();
    // The update check for the package: a package that never recorded a check gets now recorded
    // (its weekly rhythm starts today) and no check; a check older than 7 days (exactly 7 counts)
    // starts one through the content layer. True when a check was started. Fails without a package.
    QCoro::Task<bool> checkForCourseUpdates(std::shared_ptr<Package> package);

private:
    Sources _sources;
};
