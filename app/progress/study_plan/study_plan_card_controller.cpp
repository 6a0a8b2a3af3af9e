#include "study_plan_card_controller.h"

#include "study_plan_dashboard_state.h"
#include "../progress_log.h"

#include "content/readers/file_reader.h"
#include "core/home/home_dashboard_controller.h"
#include "core/routes/router.h"
#include "model/page_args/select_practice_topic_arg.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

StudyPlanCardController::StudyPlanCardController(QObject *parent)
    : QObject(parent)
{
}

HomeDashboardController *StudyPlanCardController::dashboard() const
{
    return _dashboard ? _dashboard.data() : HomeDashboardController::registered();
}

void StudyPlanCardController::setDashboard(HomeDashboardController *dashboard)
{
    if (_dashboard == dashboard)
        return;
    _dashboard = dashboard;
    emit dashboardChanged();
}

void StudyPlanCardController::openPlanSetup()
{
    Router::instance().push(QStringLiteral("/study-plan-onboarding"));
}

void StudyPlanCardController::continueTask()
{
    HomeDashboardController *controller = dashboard();
    if (!controller)
        return;
    const QVariant state = controller->studyPlanState();
    if (!state.canConvert<StudyPlanDashboardState>())
        return;
    if (const std::optional<StudyPlanTask> task = state.value<StudyPlanDashboardState>().continueTask())
        continueTask(*task);
}

void StudyPlanCardController::continueTask(const StudyPlanTask &task)
{
    if (!task.subjectId || !task.topicId) {
        Router::instance().push(QStringLiteral("/select-exam-course-page"), QVariant(int(task.examContentId)));
        return;
    }
    spawn(openTopic(task.examContentId, *task.subjectId, *task.topicId));
}

QCoro::Task<void> StudyPlanCardController::openTopic(qint64 examContentId, qint64 subjectId, qint64 topicId)
{
    std::optional<Course> course;
    std::optional<Topic> topic;
    const std::shared_ptr<FileReader> reader(FileReader::make(examContentId));
    try {
        course = co_await guarded(this, reader->getCourse(subjectId));
        if (course)
            topic = co_await guarded(this, reader->getTopic(subjectId, topicId));
    } catch (const OwnerGone &) {
        throw;
    } catch (const std::exception &error) {
        qCWarning(lcProgress).noquote() << "The study plan's first task could not be read:" << error.what();
        course.reset();
    }
    if (!course || !topic) {
        Router::instance().push(QStringLiteral("/select-exam-course-page"), QVariant(int(examContentId)));
        co_return;
    }
    SelectPracticeTopicArg arg(examContentId, *course);
    arg.addTopic(*topic);
    Router::instance().push(QStringLiteral("/prepare-topic-practice-page"), QVariant::fromValue(arg));
}
