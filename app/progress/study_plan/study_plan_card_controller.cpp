/*
 * Reads today's study plan for a card and turns the card's buttons into navigation. Completion
 * starts loadPlan and subscribes to two change signals that start it again, so reads can overlap;
 * a counter and the learner's id decide which result may be shown. A task leads to topic practice
 * when its subject and topic can be read, else to the subject list.
 */
#include "study_plan_card_controller.h"

#include "study_plan_generator.h"
#include "study_plan_settings_store.h"
#include "study_plan_updates.h"
#include "../progress_log.h"

#include "content/readers/file_reader.h"
#include "core/home/preferred_subjects.h"
#include "core/routes/router.h"
#include "model/learner/user.h"
#include "model/page_args/select_practice_topic_arg.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

namespace {

StudyPlanCardController::Sources &installedCardSources()
{
    static StudyPlanCardController::Sources sources;
    return sources;
}

// Today's plan of the active learner from the stored settings.
QCoro::Task<StudyPlanDashboardState> storedStudyPlan()
{
    std::optional<StudyPlanSettings> settings = co_await StudyPlanSettingsStore::instance().getSettings();
    StudyPlanDashboardState state = co_await StudyPlanGenerator().build(std::move(settings));
    co_return state;
}

}

void StudyPlanCardController::setDefaultSources(Sources sources)
{
    // Controllers copy the source when they are constructed, so those already made keep theirs.
    installedCardSources() = std::move(sources);
}

StudyPlanCardController::StudyPlanCardController(QObject *parent, Sources sources)
    : QObject(parent)
    , _sources(std::move(sources))
    , _plan(StudyPlanDashboardState::empty())
{
    // The controller's own source goes first, then the installed one, then the built-in one, so
    // loadPlan can call studyPlan without checking it.
    if (!_sources.studyPlan)
        _sources.studyPlan = installedCardSources().studyPlan;
    if (!_sources.studyPlan)
        _sources.studyPlan = &storedStudyPlan;
}

StudyPlanCardController::~StudyPlanCardController() = default;

void StudyPlanCardController::setAppState(AppState *appState)
{
    if (_appState == appState)
        return;
    _appState = appState;
    emit appStateChanged();
}

std::optional<QString> StudyPlanCardController::activeLocalUserId() const
{
    // _appState is a QPointer and turns null when its object is destroyed; the installed state
    // then takes over.
    const AppState *state = _appState ? _appState.data() : AppState::installed();
    if (!state || !state->activeProfile)
        return std::nullopt;
    return state->activeProfile->localUserId;
}

void StudyPlanCardController::setPlan(StudyPlanDashboardState plan)
{
    _plan = std::move(plan);
    emit planChanged();
}

void StudyPlanCardController::componentComplete()
{
    // A second call reads the plan again but does not connect again, which would start two reads
    // per signal.
    if (!_following) {
        _following = true;
        // Replaced subjects: emptied on a profile switch and read again, or saved.
        connect(PreferredSubjects::instance().model(), &PreferredSubjectsModel::choicesChanged, this,
                [this] { spawn(loadPlan()); });
        connect(&StudyPlanUpdates::instance(), &StudyPlanUpdates::settingsSaved, this, [this] { spawn(loadPlan()); });
    }
    spawn(loadPlan());
}

QCoro::Task<> StudyPlanCardController::loadPlan()
{
    // Two overlapping reads get 1 and 2; if read 1 ends last, it finds _reads at 2 and drops its
    // plan.
    const int read = ++_reads;
    // Taken before the wait, to be compared with the active learner after it.
    const std::optional<QString> learner = activeLocalUserId();
    StudyPlanDashboardState plan = StudyPlanDashboardState::empty();
    try {
        plan = co_await guarded(this, _sources.studyPlan());
    } catch (const OwnerGone &) {
        throw;
    } catch (const std::exception &error) {
        qCWarning(lcProgress).noquote() << "Today's study plan could not be read:" << error.what();
        plan = StudyPlanDashboardState::empty();
    } catch (...) {
        // A failure that is not a std::exception has no text to log but ends in the empty plan
        // too.
        plan = StudyPlanDashboardState::empty();
    }
    if (read == _reads && activeLocalUserId() == learner)
        setPlan(std::move(plan));
}

void StudyPlanCardController::openPlanSetup()
{
    Router::instance().push(QStringLiteral("/study-plan-onboarding"));
}

void StudyPlanCardController::continueTask()
{
    if (const std::optional<StudyPlanTask> task = _plan.continueTask())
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
    // Held by the coroutine itself, so the reader lives through both waits.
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
    // Reached after a failed read as well as when the subject or topic was not found.
    if (!course || !topic) {
        Router::instance().push(QStringLiteral("/select-exam-course-page"), QVariant(int(examContentId)));
        co_return;
    }
    SelectPracticeTopicArg arg(examContentId, *course);
    arg.addTopic(*topic);
    Router::instance().push(QStringLiteral("/prepare-topic-practice-page"), QVariant::fromValue(arg));
}
