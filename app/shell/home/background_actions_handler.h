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
// readiness invitation and the content layer's update check. Tests replace them; an offer left
// empty offers nothing and the chain goes on.
class BackgroundActionsHandler
{
public:
    // Which action took the turn.
    enum class LaunchAction { none, firstLaunch, pendingExam, ratingPrompt, readiness, courseUpdateCheck };

    // Where the decisions come from; the fields left empty take the running program's.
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
    };
    static void setDefaultSources(Sources sources);

    // The exam engine's "Pending Exam" dialog, opened without waiting (tests).
    static void setPendingExamDialog(std::function<void()> open);
    // Progress analytics' readiness invitation, opened without waiting (tests).
    static void setReadinessInvitation(std::function<void()> open);
    // The content layer's update check for a package: starts one without waiting when it is due,
    // and gives whether it started one (tests).
    using CourseUpdateCheck = std::function<QCoro::Task<bool>(std::shared_ptr<Package>)>;
    static void setCourseUpdateCheck(CourseUpdateCheck check);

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
