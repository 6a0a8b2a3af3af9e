/*
 * Ends an exam: submitNow closes and scores it, saveResult starts the background chain that stores
 * the result and then uploads it, and the exit methods decide what the page asks on leaving. The
 * controller's saved flag ties these together: it is raised before the store starts, lowered if
 * the store fails, and read by the exit rules. The background coroutines share ownership of the
 * exam but hold the controller and this object through QPointer, so they test those before each
 * use.
 */
#include "exam_actions.h"

#include "save_question_attempts.h"

#include "core/network/network_request.h"
#include "core/platform/meta_app_events_service.h"
#include "core/state/app_state.h"
#include "core/streak/record_streak.h"
#include "core/util/message_service.h"
#include "exam/exam_log.h"
#include "exam/session/exam_controller.h"
#include "exam/session/pending_exam_store.h"
#include "exam/upload/upload_exam_result.h"
#include "model/exam/exam.h"
#include "model/practice/bookmarked_question.h"
#include "storage/database/exam_result_db.h"
#include "storage/practice/bookmarked_question_db.h"
#include "storage/prefs/pref_service.h"
#include "storage/users/active_user_service.h"
#include "support/async.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

namespace {

QCoro::Task<> upload(ExamResult result, std::shared_ptr<Exam> exam, QPointer<ExamActions> actions)
{
    bool uploaded = false;
    // The account lookup is inside the try as well, so a failure there is logged and reported as
    // an upload that did not happen. The result is already stored locally by then.
    try {
        const QString owner = ActiveUserService::instance().requiredLocalUserId();
        std::optional<User> profile;
        if (AppState::isInstalled())
            profile = AppState::instance().user;
        UploadExamResult upload(std::move(result), std::move(profile), owner);
        auto run = upload.run(false);
        const ServerResult<Json> reply = co_await std::move(run);
        uploaded = reply.ok();
        // The exam may hold a different result by the time the reply arrives; the reference makes
        // sure only the uploaded one is marked.
        if (uploaded && exam->examResult && exam->examResult->reference == upload.result().reference) {
            exam->examResult->is_uploaded = 1;
            exam->examResult->uploaded_at = upload.result().uploaded_at;
        }
        if (!uploaded)
            qCInfo(lcExam).noquote() << "The completed exam result was not uploaded:" << reply.error;
    } catch (...) {
        qCWarning(lcExam).noquote() << "Unable to upload completed exam result:"
                                    << describeException(std::current_exception());
    }
    if (actions)
        emit actions->uploadFinished(uploaded);
}

// Stores the result with the answers, the practice history and the mistake-review queue in one
// transaction, then drops the pending copy and uploads. It keeps the exam alive itself: the
// learner may leave the page while it runs.
QCoro::Task<> storeAndUpload(std::shared_ptr<Exam> exam, QPointer<ExamController> controller,
                             QPointer<ExamActions> actions, bool dropsPendingCopy)
{
    // The result is copied and the answers are collected before the first wait, so later changes
    // to the exam do not reach what is being stored.
    ExamResult result = *exam->examResult;
    SaveQuestionAttempts attempts(*exam);
    try {
        auto store = attempts.storeWithResult(result);
        co_await std::move(store);
    } catch (...) {
        const QString error = describeException(std::current_exception());
        qCWarning(lcExam).noquote() << "Unable to save completed exam result:" << error;
        // Lowering the flag lets saveResult run again and makes the exit rules offer the save. The
        // pending copy is still there, since its removal comes after this return.
        if (controller)
            controller->setResultSaved(false);
        if (actions)
            emit actions->storeFailed(error);
        MessageService::instance().showPage(ExamActions::storeFailedText);
        co_return;
    }
    // Only now may the pending copy go: a kill before this point leaves the copy, after it the
    // stored result. A copy this exam never wrote is another exam's and stays.
    if (dropsPendingCopy)
        PendingExamStore::instance().remove();
    // The store filled in the local copy; its id and times go back to the live exam only if that
    // still holds the same result.
    if (exam->examResult && exam->examResult->reference == result.reference) {
        exam->examResult->id = result.id;
        exam->examResult->created_at = result.created_at;
        exam->examResult->is_uploaded = result.is_uploaded;
        exam->examResult->uploaded_at = result.uploaded_at;
    }
    if (actions)
        emit actions->resultStored();
    // A result that the store reports as uploaded is not sent a second time.
    if (result.is_uploaded)
        co_return;
    auto sending = upload(std::move(result), exam, actions);
    co_await std::move(sending);
}

}

ExamActions::ExamActions(ExamController &controller)
    : _controller(controller)
{
}

// The order matters. The time of the current question is booked before saveResult, which copies
// the time spent on each answer, and calculate comes before it because saveResult does nothing
// without a result. Marking the exam submitted makes a second call return Refused.
ExamActions::SubmitOutcome ExamActions::submitNow()
{
    if (_controller.isSubmitted())
        return SubmitOutcome::Refused;
    Exam &exam = _controller.exam();
    _controller.stopTimer();
    _controller.bookTimeOfCurrentQuestion();
    _controller.markSubmitted();
    exam.calculate();
    if (exam.canSave())
        spawn(PrefService::instance().setScorePrediction(true));
    saveResult();
    spawn(MetaAppEventsService::instance().trackExamCompleted());
    SubmitOutcome outcome = SubmitOutcome::EventCompleted;
    // An exam without an event, or with one that shows results, goes to review; only an event that
    // hides them ends as EventCompleted.
    if (!exam.event || exam.event->show_result) {
        _controller.changeMode();
        outcome = SubmitOutcome::ShowResult;
    }
    emit submitted(outcome);
    return outcome;
}

void ExamActions::saveResult()
{
    Exam &exam = _controller.exam();
    if (!exam.canSave() || !exam.examResult || _controller.resultSaved())
        return;
    // Raised before the store has finished, so that a second call in the meantime does not store
    // the result twice.
    _controller.setResultSaved(true);
    // Ownership of the pending copy is read now and passed by value, because the controller may be
    // gone when the store ends.
    spawn(storeAndUpload(_controller.sharedExam(), QPointer<ExamController>(&_controller), QPointer<ExamActions>(this),
                         _controller.ownsPendingCopy()));
}

bool ExamActions::shouldConfirmCancelOnExit() const
{
    return _controller.isTimed() && !_controller.exam().examResult;
}

// The two questions exclude each other: a timed exam without a result asks about cancelling, and a
// save is offered only for a result that exists and is not stored or being stored.
bool ExamActions::shouldOfferSaveOnExit() const
{
    const Exam &exam = _controller.exam();
    return !shouldConfirmCancelOnExit() && exam.canSave() && exam.examResult && !_controller.resultSaved();
}

ExamActions::ExitStep ExamActions::handlePageExit()
{
    if (shouldConfirmCancelOnExit())
        return ExitStep::ConfirmCancel;
    spawn(RecordStreak().run(StreakType::exam));
    return shouldOfferSaveOnExit() ? ExitStep::OfferSave : ExitStep::Close;
}

void ExamActions::cancelExam()
{
    _controller.stopTimer();
    if (_controller.ownsPendingCopy())
        PendingExamStore::instance().remove();
}

void ExamActions::acceptSaveOffer()
{
    saveResult();
}

void ExamActions::declineSaveOffer()
{
    // A raised flag means a store is running or done. The copy must then stay until storeAndUpload
    // removes it, or a failed store would leave neither.
    if (_controller.ownsPendingCopy() && !_controller.resultSaved())
        PendingExamStore::instance().remove();
}

// Without a subject or question the task fails with StateError. Otherwise the bookmark is built
// before the wait, so the subject and question pointers are not used after it.
QCoro::Task<Res<>> ExamActions::bookmarkQuestion()
{
    const ExamCourse *subject = _controller.getCurrentExamCourse();
    const Question *question = _controller.getCurrentQuestion();
    if (!subject || !question)
        throw StateError(QStringLiteral("There is no question on screen to bookmark."));
    BookmarkedQuestion bookmark =
        BookmarkedQuestion::fromExamCourse(_controller.exam().exam_content_id, *subject, *question);
    auto create = BookmarkedQuestionDb().create(std::move(bookmark));
    Res<> outcome = co_await std::move(create);
    MessageService::instance().showGlobal(outcome.message);
    co_return outcome;
}
