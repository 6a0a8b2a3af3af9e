#include "progress_install.h"

#include "core/home/home_dashboard_controller.h"
#include "core/init/initial_setup.h"
#include "core/platform/local_notifications.h"
#include "core/streak/record_streak.h"
#include "core/users/user_profile_service.h"
#include "exam/course_view/smart_review_slot.h"
#include "exam/submission/mistake_review_queue.h"
#include "mistake_review/mistake_review_queue_repository.h"
#include "model/page_args/progress_report_page_args.h"
#include "reminders/desktop_notifications.h"
#include "reminders/handle_practice_reminder.h"
#include "streak/study_day_recorder.h"
#include "study_plan/study_plan_generator.h"
#include "study_plan/study_plan_repository.h"
#include "study_plan/study_plan_settings_store.h"

#include <QCoreApplication>
#include <QVariant>
#include <qcoro/qcorotask.h>

namespace {

// A fresh repository for each call, alive until the call ends.
QCoro::Task<void> queueAnswers(std::vector<MistakeReviewAttemptRecord> records, bool addCorrectAnswers)
{
    const MistakeReviewQueueRepository repository;
    auto task = repository.recordQuestionAttempts(std::move(records), addCorrectAnswers);
    co_await std::move(task);
}

// Made at the first notification, on the session bus, for the rest of the run.
DesktopNotifications &desktopNotifications()
{
    static DesktopNotifications *notifications =
        new DesktopNotifications(QDBusConnection::sessionBus(), QCoreApplication::instance());
    return *notifications;
}

QCoro::Task<void> planReminders(bool requestPermission)
{
    const HandlePracticeReminder handle;
    co_await handle.scheduleWeeklyReminder(requestPermission);
}

// Today's plan of the active learner for the home dashboard.
QCoro::Task<QVariant> studyPlanSummary()
{
    std::optional<StudyPlanSettings> settings = co_await StudyPlanSettingsStore::instance().getSettings();
    const StudyPlanDashboardState state = co_await StudyPlanGenerator().build(std::move(settings));
    co_return QVariant::fromValue(state);
}

}

void installProgress()
{
    RecordStreak::setRecorder(&recordStudyDay);
    MistakeReviewQueue::setRecorder(&queueAnswers);
    MistakeReviewQueue::setRowWriter([](QSqlDatabase &db, const QString &learner,
                                        const std::vector<MistakeReviewAttemptRecord> &records, bool addCorrectAnswers,
                                        const QDateTime &now) {
        return MistakeReviewQueueRepository().writeRows(db, learner, records, addCorrectAnswers, now);
    });

    // A tapped progress-report notification opens the report on its dates.
    LocalNotifications::setProgressReportArgument([](std::optional<QDate> start, std::optional<QDate> end) {
        ProgressReportPageArgs args;
        if (start)
            args.start = start->startOfDay();
        if (end)
            args.end = end->startOfDay();
        return QVariant::fromValue(args);
    });
    // Practice reminders: shown by the desktop's notification service, planned again after each
    // profile switch and once after start-up.
    LocalNotifications::setPresenter([](const QString &title, const QString &body, const QString &payload) {
        desktopNotifications().show(title, body, payload);
    });
    UserProfileService::install([] { return planReminders(false); });
    InitialSetup::addBackgroundTask([] { return planReminders(false); });
    // The smart review of a marked subject, and today's study plan on the home dashboard.
    SmartReviewSlot::setPanel(QUrl(QStringLiteral("qrc:/BrightPath/Progress/smart_review/PostExamReviewPanel.qml")));
    HomeDashboardController::setStudyPlanSource(&studyPlanSummary,
                                                QVariant::fromValue(StudyPlanDashboardState::empty()));
}
