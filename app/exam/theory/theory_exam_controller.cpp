/*
 * Runs a theory exam page from writing the answers to the marked result. setExamArgument() takes
 * the exam, the page then moves between questions and stores answers in the shared activities, and
 * submitExam() saves the exam and goes straight on to marking. evaluateExam() can also be started
 * later for a result still pending. Both are coroutines that may outlast a click or the page
 * itself, so flags keep them from running twice, and marking holds its own references to what it
 * needs after a wait.
 */
#include "theory_exam_controller.h"

#include "evaluate_theory_questions.h"
#include "theory_result_format.h"

#include "core/dialogs/dialog_service.h"
#include "core/util/message_service.h"
#include "core/util/text_format.h"
#include "exam/exam_log.h"
#include "exam/links/exams_in_progress.h"
#include "exam/session/exam_timer.h"
#include "model/theory/theory_exam.h"
#include "storage/database/theory_exam_result_db.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

namespace {

// Gives null for any other kind of value, which setExamArgument() reports.
std::shared_ptr<TheoryExam> examOf(const QVariant &argument)
{
    if (argument.canConvert<std::shared_ptr<TheoryExam>>())
        return argument.value<std::shared_ptr<TheoryExam>>();
    return nullptr;
}

}

// The timing gets two callbacks; the second calls submit() directly, so that path asks for no
// confirmation.
TheoryExamController::TheoryExamController(QObject *parent)
    : QObject(parent)
    , _model(new TheoryQuestionListModel(this))
    , _timing(
          this, [this] { emit remainingChanged(); }, [this] { submit(); })
    , _markingTimeout(ProcessTheoryQuestions::defaultTimeout)
    , _dialogs(this)
{
}

TheoryExamController::~TheoryExamController()
{
    ExamsInProgress::end(this);
    // The timing's callbacks use this object, so it is stopped before the members go.
    _timing.stop();
    // The page goes: its dialogs go with it, without running their actions.
    disconnect(&DialogService::instance(), nullptr, this, nullptr);
    _dialogs.closeAll();
}

QVariant TheoryExamController::examArgument() const
{
    return _argument;
}

void TheoryExamController::setExamArgument(const QVariant &argument)
{
    // The first valid exam stays for the life of the page. An argument that held none can still be
    // replaced by a later one.
    if (_exam)
        return;
    _argument = argument;
    _exam = examOf(argument);
    if (!_exam) {
        qCWarning(lcExam) << "The theory exam page was opened without a theory exam.";
        return;
    }
    _timing.setExam(_exam);
    // Exam links wait while the answers are being written.
    if (!review())
        ExamsInProgress::begin(this);
    // Timing and model have their exam before the signals below go out, so a handler that reads
    // properties sees one consistent exam.
    _model->setExam(_exam);
    emit examChanged();
    emit currentIndexChanged();
    emit modeChanged();
    emit resultChanged();
    emit remainingChanged();
}

int TheoryExamController::questionCount() const
{
    return _exam ? int(_exam->questions.size()) : 0;
}

QString TheoryExamController::positionText() const
{
    return QStringLiteral("Question %1 of %2").arg(_currentIndex + 1).arg(questionCount());
}

double TheoryExamController::progress() const
{
    const int count = questionCount();
    // The position counts from one: index 2 of 5 gives 3 / 5 = 0.6. An exam without questions
    // gives 0 instead of a division by zero.
    return count == 0 ? 0.0 : double(_currentIndex + 1) / double(count);
}

QString TheoryExamController::remainingText() const
{
    return ExamTimer::displayText(_timing.remainingSeconds());
}

int TheoryExamController::examContentId() const
{
    return _exam ? int(_exam->exam_content_id) : 0;
}

QString TheoryExamController::courseCode() const
{
    return _exam ? _exam->course.course_code : QString();
}

QString TheoryExamController::title() const
{
    return _exam ? _exam->course.course_code + QStringLiteral(" - ") + TextFormat::ucfirst(_exam->mode) : QString();
}

bool TheoryExamController::timed() const
{
    return _exam && _exam->examProperty.useTimer;
}

bool TheoryExamController::review() const
{
    return _exam && _exam->examProperty.mode == QLatin1String("review");
}

// Suggested answers show in review and also while writing in study mode. The two tests read
// different fields: the mode of examProperty and the mode of the exam itself.
bool TheoryExamController::showsSuggestedAnswer() const
{
    return review() || (_exam && _exam->mode == QLatin1String("study"));
}

bool TheoryExamController::hasResult() const
{
    return _exam && _exam->result;
}

bool TheoryExamController::evaluated() const
{
    return hasResult() && _exam->result->is_evaluated;
}

QVariantMap TheoryExamController::result() const
{
    return hasResult() ? TheoryResultFormat::summary(*_exam->result) : QVariantMap();
}

QVariant TheoryExamController::resultRecord() const
{
    return hasResult() ? QVariant::fromValue(*_exam->result) : QVariant();
}

TheoryResultStore &TheoryExamController::store()
{
    // The user database's store keeps no state of its own: one for the process outlives any save
    // or marking that is still running when a page goes.
    static TheoryExamResultDb userDatabase;
    return _store ? *_store : userDatabase;
}

void TheoryExamController::start()
{
    _timing.start();
}

void TheoryExamController::setQuestionIndex(int index)
{
    // Both limits apply: with num_of_questions at 10 but 8 questions loaded, the highest index
    // accepted is 7.
    if (!_exam || index < 0 || index >= int(_exam->num_of_questions) || index >= questionCount())
        return;
    // Booked before _currentIndex changes, so the booking goes to the question being left.
    _timing.book(_currentIndex);
    if (index == _currentIndex)
        return;
    _currentIndex = index;
    emit currentIndexChanged();
}

void TheoryExamController::previousPage()
{
    // At the first question this asks for index -1, which setQuestionIndex() ignores; nextPage()
    // relies on the same check at the end.
    setQuestionIndex(_currentIndex - 1);
}

void TheoryExamController::nextPage()
{
    setQuestionIndex(_currentIndex + 1);
}

void TheoryExamController::addProvidedAnswer(const QString &text, int index)
{
    // Answers are frozen in review. The index is the caller's and need not be the current
    // question.
    if (!_exam || review() || index < 0 || index >= questionCount())
        return;
    if (QuestionActivity *activity = _exam->questionActivities->find(_exam->questions[std::size_t(index)].id))
        activity->attempt = text;
}

QString TheoryExamController::submitConfirmationText() const
{
    int answered = 0;
    if (_exam)
        for (const TheoryQuestion &question : _exam->questions)
            if (const QuestionActivity *activity = _exam->questionActivities->find(question.id);
                activity && activity->hasWrittenAnswer())
                ++answered;
    return TheoryResultFormat::submitMessage(answered, questionCount());
}

bool TheoryExamController::hasUnsubmittedAnswers() const
{
    // Once a result exists the answers have been submitted, so leaving loses nothing.
    if (!_exam || review() || hasResult())
        return false;
    for (const auto &entry : *_exam->questionActivities)
        if (entry.second.hasWrittenAnswer())
            return true;
    return false;
}

void TheoryExamController::requestSubmit()
{
    if (!_exam || busy())
        return;
    // In review there is nothing to submit, so the same action opens the overview.
    if (review()) {
        showOverview();
        return;
    }
    const Confirmation question {
        .title = QStringLiteral("Submit theory exam?"),
        .message = submitConfirmationText(),
        .continueLabel = QStringLiteral("Submit exam"),
        .cancelLabel = QStringLiteral("Cancel"),
    };
    _dialogs.confirm(question, [this](std::optional<bool> answer) {
        // A dialog closed without an answer gives no value and counts as a refusal.
        if (answer.value_or(false))
            submit();
    });
}

void TheoryExamController::submit()
{
    spawn(submitExam());
}

// Saves the exam, switches its mode and then has it marked. The steps after the save depend on it
// having succeeded.
QCoro::Task<void> TheoryExamController::submitExam()
{
    if (!_exam)
        co_return;
    // Checked again because submit() can be reached without passing through requestSubmit().
    if (review()) {
        showOverview();
        co_return;
    }
    // The timing and a confirmed dialog can both call submit(); the second call ends here while
    // the first is saving.
    if (_submitting)
        co_return;
    _submitting = true;
    emit busyChanged();
    // A confirmation still open (time ran out under it) has nothing left to ask.
    _dialogs.closeAll();
    // The current question is booked after the stop and before the save, so the saved exam
    // includes its last stretch.
    _timing.stop();
    _timing.book(_currentIndex);
    const std::shared_ptr<TheoryExam> exam = _exam;
    try {
        auto saving = exam->saveExam(store());
        // The lines after this wait touch members, which is why the page is passed to guarded()
        // along with the task.
        co_await guarded(this, std::move(saving));
    } catch (...) {
        // After a failed save the flag is cleared and the mode is left alone, so the exam can be
        // submitted again.
        _submitting = false;
        emit busyChanged();
        throw;
    }
    exam->changeMode();
    ExamsInProgress::end(this);
    _submitting = false;
    emit busyChanged();
    emit modeChanged();
    emit resultChanged();
    _model->refresh();
    // Marking comes after the save and with the submitting flag cleared: if it fails, the
    // submitted exam is already stored and can be evaluated later.
    co_await evaluateExam();
}

void TheoryExamController::requestEvaluate()
{
    if (!pending() || busy())
        return;
    const Confirmation question {
        .title = QStringLiteral("Evaluate theory exam?"),
        .message = QStringLiteral("This uses an internet connection and may take a few minutes."),
        .continueLabel = QStringLiteral("Evaluate exam"),
        .cancelLabel = QStringLiteral("Cancel"),
    };
    _dialogs.confirm(question, [this](std::optional<bool> answer) {
        if (answer.value_or(false))
            evaluate();
    });
}

void TheoryExamController::evaluate()
{
    // The page is passed as a parameter, which is copied into the coroutine's frame. A capture
    // would live in the temporary lambda and be gone after the first suspension.
    spawn([](QPointer<TheoryExamController> self) -> QCoro::Task<void> {
        if (self)
            co_await self->evaluateExam();
    }(this));
}

// Has the answers marked and the result recalculated and stored. True means that calculate()
// finished; false covers no exam or result, a marking already running, no answers and a failed
// marking.
QCoro::Task<bool> TheoryExamController::evaluateExam()
{
    if (!_exam || !_exam->result || _marking)
        co_return false;
    std::vector<TheoryQuestion> selected;
    for (const TheoryQuestion &question : _exam->questions)
        if (const QuestionActivity *activity = _exam->questionActivities->find(question.id);
            activity && activity->attempt)
            selected.push_back(question);
    if (selected.empty()) {
        MessageService::instance().showGlobal(QStringLiteral("No questions were attempted"));
        co_return false;
    }
    _marking = true;
    emit busyChanged();
    // Dialog service and dialog id are kept as locals, so the loading dialog can be closed even
    // when the page has gone.
    DialogService *dialogs = &DialogService::instance();
    const int loading = dialogs->openFor(loadingDialogUrl, {}, false);

    // The exam stays alive with this task: marks that arrive are stored even when the page has
    // gone meanwhile.
    const std::shared_ptr<TheoryExam> exam = _exam;
    const QPointer<TheoryExamController> self(this);
    // Fetched before the first wait, because store() reads a member and the page may be gone when
    // the marks arrive.
    TheoryResultStore *target = &store();
    EvaluateTheoryQuestions marking { ProcessTheoryQuestions(_markingTimeout) };
    Res<> outcome;
    bool stored = false;
    try {
        // The marks are written into the exam's own activities, which calculate() needs before it
        // can work out the result.
        auto running = marking.run(std::move(selected), exam->questionActivities);
        outcome = co_await std::move(running);
        if (outcome.isSuccess) {
            co_await exam->calculate(*target);
            stored = true;
        }
    } catch (...) {
        // An id below 0 stands for no open dialog, so there is nothing to close.
        if (loading >= 0)
            dialogs->close(loading);
        if (self) {
            _marking = false;
            emit busyChanged();
            emit resultChanged();
        }
        throw;
    }
    if (loading >= 0)
        dialogs->close(loading);
    // From here on members are used, so a task whose page has gone ends with its outcome alone.
    if (!self)
        co_return stored;
    // The flag is cleared before the signals, so handlers that ask whether the page is busy get
    // the new state.
    _marking = false;
    emit busyChanged();
    emit resultChanged();
    _model->refresh();
    if (!stored)
        MessageService::instance().showGlobal(markingFailedText);
    emit markingFinished(stored);
    if (stored)
        showOverview();
    co_return stored;
}

void TheoryExamController::showOverview()
{
    if (!hasResult())
        return;
    const int id =
        DialogService::instance().openFor(overviewUrl, { { QStringLiteral("controller"), QVariant::fromValue(this) } });
    // Tracked so that the destructor closes the overview, which holds a plain pointer to this
    // controller.
    if (id >= 0)
        _dialogs.track(id);
}

void TheoryExamController::requestExit()
{
    // A back action while a dialog is open or opening answers that dialog.
    if (DialogService::instance().answerBack())
        return;
    if (!hasUnsubmittedAnswers()) {
        emit closeRequested();
        return;
    }
    const Confirmation question {
        .title = QStringLiteral("Discard your answers?"),
        .message = QStringLiteral(
            "This theory exam has not been submitted. Leaving now discards the answers you have written."),
        .continueLabel = QStringLiteral("Discard"),
        .cancelLabel = QStringLiteral("Keep writing"),
        .isDestructive = true,
    };
    _dialogs.confirm(question, [this](std::optional<bool> answer) {
        if (answer.value_or(false)) {
            // Stopped before the page is asked to close, so the timing cannot submit answers the
            // user has just discarded.
            _timing.stop();
            emit closeRequested();
        }
    });
}
