#include "progress_install.h"

#include "core/home/home_dashboard_controller.h"
#include "core/streak/record_streak.h"
#include "exam/course_view/smart_review_slot.h"
#include "exam/submission/mistake_review_queue.h"
#include "mistake_review/mistake_review_queue_repository.h"
#include "streak/study_day_recorder.h"
#include "study_plan/study_plan_generator.h"
#include "study_plan/study_plan_repository.h"

#include <qcoro/qcorotask.h>

namespace {

// A fresh repository for each call, alive until the call ends.
QCoro::Task<void> queueAnswers(std::vector<MistakeReviewAttemptRecord> records, bool addCorrectAnswers)
{
    const MistakeReviewQueueRepository repository;
    auto task = repository.recordQuestionAttempts(std::move(records), addCorrectAnswers);
    co_await std::move(task);
}

// Today's plan of the active learner for the home dashboard.
QCoro::Task<QVariant> studyPlanSummary()
{
    std::optional<StudyPlanSettings> settings = co_await StudyPlanRepository().getSettings();
    const StudyPlanDashboardState state = co_await StudyPlanGenerator().build(std::move(settings));
    co_return QVariant::fromValue(state);
}

}

void installProgress()
{
    RecordStreak::setRecorder(&recordStudyDay);
    MistakeReviewQueue::setRecorder(&queueAnswers);
    SmartReviewSlot::setPanel(QUrl(QStringLiteral("qrc:/BrightPath/Progress/smart_review/PostExamReviewPanel.qml")));
    HomeDashboardController::setStudyPlanSource(&studyPlanSummary, QVariant::fromValue(StudyPlanDashboardState::empty()));
}
