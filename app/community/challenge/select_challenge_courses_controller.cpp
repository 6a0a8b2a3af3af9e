/*
 * Checks the choice of subjects for a challenge, loads their questions and hands the finished exam
 * to openExam(). The event and the chooser may be set in either order, because each setter passes
 * on whatever is there by then. The chooser is given this controller's own selection object, so
 * what is picked there is what the start counts and loads.
 */
#include "select_challenge_courses_controller.h"

#include "community/community_log.h"
#include "content/readers/file_reader.h"
#include "core/state/app_state.h"
#include "core/util/message_service.h"
#include "exam/loaders/load_questions.h"
#include "model/exam/exam.h"
#include "model/server/event.h"
#include "prepare/events/select_event_course_controller.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

SelectChallengeCoursesController::SelectChallengeCoursesController(QObject *parent)
    : EventStartController(parent)
    , _selection(std::make_shared<EventSelection>())
{
}

SelectChallengeCoursesController::~SelectChallengeCoursesController() = default;

QVariant SelectChallengeCoursesController::eventValue() const
{
    return _event ? QVariant::fromValue(std::const_pointer_cast<Event>(_event)) : QVariant();
}

void SelectChallengeCoursesController::setEventValue(const QVariant &value)
{
    if (value.canConvert<std::shared_ptr<Event>>()) {
        if (const auto event = value.value<std::shared_ptr<Event>>())
            setEvent(*event);
    }
}

void SelectChallengeCoursesController::setEvent(const Event &event)
{
    _event = std::make_shared<const Event>(event);
    // Papers picked for an earlier event must not count for the new one. The object is emptied,
    // not replaced, so a chooser that holds it keeps the right one.
    _selection->clear();
    handOver();
    emit eventChanged();
}

void SelectChallengeCoursesController::setChooser(SelectEventCourseController *chooser)
{
    if (_chooser == chooser)
        return;
    _chooser = chooser;
    handOver();
    emit chooserChanged();
}

// The chooser shows this page's event and edits this page's selection.
void SelectChallengeCoursesController::handOver()
{
    if (!_chooser)
        return;
    if (_event)
        _chooser->setEvent(*_event);
    _chooser->setSelection(_selection);
}

QString SelectChallengeCoursesController::countMessage(qint64 numOfSubjects)
{
    return QStringLiteral("You are to select ") + QString::number(numOfSubjects)
        + (numOfSubjects == 1 ? QStringLiteral(" subject") : QStringLiteral(" subjects"));
}

void SelectChallengeCoursesController::startChallenge()
{
    spawn(start());
}

// The reader and the subjects are taken by value, so they live in the coroutine while the loader
// reads from one and fills the other across the wait.
QCoro::Task<std::vector<ExamCourse>> SelectChallengeCoursesController::loadQuestions(std::unique_ptr<FileReader> reader,
                                                                                     std::vector<ExamCourse> subjects)
{
    LoadQuestions loader(*reader);
    auto fill = loader.applyToExamCourses(subjects);
    co_await std::move(fill);
    co_return subjects;
}

QCoro::Task<void> SelectChallengeCoursesController::loadPage()
{
    if (!_event)
        co_return;
    // This local pointer keeps the same event for the whole run, even if setEvent() replaces the
    // member during the wait.
    const std::shared_ptr<const Event> event = _event;
    // The count must match exactly: for an event of 4 subjects, 3 and 5 are both refused.
    if (_selection->size() != event->num_of_subjects) {
        MessageService::instance().showGlobal(countMessage(event->num_of_subjects));
        co_return;
    }
    if (!AppState::isInstalled() || !AppState::instance().user) {
        MessageService::instance().showGlobal(noLearnerText);
        co_return;
    }
    const User learner = *AppState::instance().user;

    std::vector<ExamCourse> subjects;
    try {
        auto load = loadQuestions(FileReader::make(event->exam_content_id), _selection->courses());
        subjects = co_await guarded(this, std::move(load));
    } catch (const OwnerGone &) {
        throw;
    } catch (const std::exception &error) {
        qCWarning(lcCommunity) << "The questions of the challenge could not be loaded:" << error.what();
        MessageService::instance().showGlobal(loadFailedText);
        co_return;
    }

    openExam(
        std::make_shared<Exam>(Exam::fromEvent(*event, std::move(subjects), learner, QStringLiteral("challenge"))));
}
