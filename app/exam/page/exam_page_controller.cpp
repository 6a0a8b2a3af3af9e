#include "exam_page_controller.h"

#include "content/readers/file_reader.h"
#include "core/dialogs/dialog_service.h"
#include "core/dialogs/error_report_controller.h"
#include "core/routes/router.h"
#include "core/util/text_format.h"
#include "exam/exam_log.h"
#include "exam/questions/exam_question_state.h"
#include "exam/session/exam_controller.h"
#include "model/content/topic.h"
#include "model/exam/exam.h"
#include "model/page_args/exam_page_args.h"
#include "support/async.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <qcoro/qcorotask.h>

namespace {

ExamPageDto dtoOf(const QVariant &argument)
{
    if (argument.canConvert<ExamPageDto>())
        return argument.value<ExamPageDto>();
    if (argument.canConvert<std::shared_ptr<ExamPageDto>>()) {
        const auto dto = argument.value<std::shared_ptr<ExamPageDto>>();
        if (dto)
            return *dto;
    }
    return {};
}

// Reads the topics of the subjects whose course came without them, so that the smart review of
// the marked exam names its topics and offers their practice and notes. Topics are an extra:
// a content that cannot give them leaves the subject as it is.
QCoro::Task<> readTopics(std::shared_ptr<Exam> exam, QPointer<ExamController> controller)
{
    for (std::size_t i = 0; i < exam->exam_courses.size(); ++i) {
        const Course &course = exam->exam_courses[i].course;
        if (course.topics)
            continue;
        const qint64 courseId = course.id;
        std::vector<Topic> topics;
        try {
            const std::unique_ptr<FileReader> reader =
                FileReader::make(course.exam_content_id.value_or(exam->exam_content_id));
            if (!reader)
                continue;
            auto read = reader->getTopics(courseId);
            topics = co_await std::move(read);
        } catch (const std::exception &error) {
            qCWarning(lcExam) << "The topics of subject" << courseId << "could not be read:" << error.what();
            continue;
        }
        if (!controller)
            co_return;
        controller->setTopics(int(i), std::move(topics));
    }
}

QCoro::Task<> bookmark(QPointer<ExamController> controller)
{
    if (!controller)
        co_return;
    auto stored = controller->examActions().bookmarkQuestion();
    co_await std::move(stored);
}

}

ExamPageController::ExamPageController(QObject *parent)
    : QObject(parent)
{
}

ExamPageController::~ExamPageController()
{
    // The page goes: its dialogs go with it, without running their actions.
    disconnect(&DialogService::instance(), nullptr, this, nullptr);
    _dialogs.closeAll();
}

QVariant ExamPageController::examArgument() const
{
    return _argument;
}

void ExamPageController::setExamArgument(const QVariant &argument)
{
    if (_controller)
        return;
    _argument = argument;
    const ExamPageDto dto = dtoOf(argument);
    _exam = dto.exam;
    if (!_exam) {
        qCWarning(lcExam) << "The exam page was opened without an exam.";
        return;
    }
    _controller = new ExamController(_exam, this);
    _controller->registerExamTabs();
    connect(_controller, &ExamController::examChanged, this, &ExamPageController::modeChanged);
    connect(&_controller->examActions(), &ExamActions::submitted, this, &ExamPageController::onSubmitted);
    // A resumed exam writes its copy again at once, so it keeps its answers even when the program
    // stops before the next answer. A fresh exam leaves an older pending copy alone until its own
    // first answer replaces it: an exam without answers is nothing to resume.
    if (dto.resumed || _controller->hasAnswers())
        _controller->saveExamProgress();
    spawn(readTopics(_exam, _controller));
    // The formulas of the later questions are typeset while the learner reads the first ones.
    ExamQuestionState::typesetAhead(*_exam);
    emit controllerChanged();
    emit modeChanged();
}

QStringList ExamPageController::subjectCodes() const
{
    QStringList codes;
    if (_exam)
        for (const ExamCourse &subject : _exam->exam_courses)
            codes << subject.course.course_code;
    return codes;
}

QString ExamPageController::mode() const
{
    return _exam ? _exam->mode : QString();
}

QString ExamPageController::title() const
{
    return TextFormat::ucfirst(mode());
}

bool ExamPageController::timed() const
{
    return _controller && _controller->isTimed();
}

bool ExamPageController::review() const
{
    return _exam && _exam->isReview();
}

bool ExamPageController::showsSubmitButton() const
{
    return _exam && !_exam->isStudy();
}

QString ExamPageController::submitLabel() const
{
    return review() ? QStringLiteral("View results") : QStringLiteral("Submit exam");
}

QString ExamPageController::submitIcon() const
{
    return review() ? QStringLiteral("bar_chart") : QStringLiteral("send");
}

void ExamPageController::start()
{
    if (_controller)
        _controller->start();
}

void ExamPageController::startAfterFirstFrame(QObject *window)
{
    auto *quickWindow = qobject_cast<QQuickWindow *>(window);
    if (!quickWindow) {
        QTimer::singleShot(0, this, &ExamPageController::start);
        return;
    }
    // The frame is swapped on the render thread: the start runs on this thread afterwards.
    connect(quickWindow, &QQuickWindow::frameSwapped, this, &ExamPageController::start,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    quickWindow->update();
}

void ExamPageController::requestSubmit()
{
    if (!_controller)
        return;
    if (review()) {
        showResult();
        return;
    }
    const Confirmation question {
        .title = QStringLiteral("Submit Exam"),
        .message = QStringLiteral("Do you want to submit and end the exam now?"),
        .continueLabel = QStringLiteral("Yes"),
        .cancelLabel = QStringLiteral("No"),
    };
    _dialogs.confirm(question, [this](std::optional<bool> answer) {
        if (answer.value_or(false))
            submitConfirmed();
    });
}

void ExamPageController::requestKeyboardSubmit()
{
    if (!_controller)
        return;
    if (review()) {
        showResult();
        return;
    }
    _dialogs.ask(keyboardSubmitDialogUrl, {}, [this](std::optional<bool> answer) {
        if (answer.value_or(false))
            submitConfirmed();
    });
}

void ExamPageController::submitConfirmed()
{
    if (!_controller)
        return;
    // An event that hides its results stays in its mode after the submission: a confirmed
    // submission leads to the completion page again, never to the scores.
    if (_controller->isSubmitted()) {
        if (hidesResult())
            showCompleted();
        return;
    }
    _controller->examActions().submitNow();
}

bool ExamPageController::hidesResult() const
{
    return _exam && _exam->event && !_exam->event->show_result;
}

void ExamPageController::showCompleted()
{
    QQuickItem *page = Router::instance().push(completedRoute);
    if (page && _exam)
        page->setProperty("candidateName", _exam->username);
}

void ExamPageController::onSubmitted(ExamActions::SubmitOutcome outcome)
{
    // A confirmation still open (the countdown ended under it) has nothing left to ask.
    _dialogs.closeAll();
    emit submitted();
    if (outcome == ExamActions::SubmitOutcome::ShowResult) {
        showResult();
    } else if (outcome == ExamActions::SubmitOutcome::EventCompleted) {
        showCompleted();
    }
}

void ExamPageController::showResult()
{
    if (!_exam || !_exam->examResult || hidesResult())
        return;
    DialogService::instance().openFor(resultDialogUrl, { { QStringLiteral("exam"), QVariant::fromValue(_exam) } });
}

void ExamPageController::requestExit()
{
    // A back action while a dialog is open or opening answers that dialog.
    if (!_controller || DialogService::instance().answerBack())
        return;
    ExamActions &actions = _controller->examActions();
    switch (actions.handlePageExit()) {
    case ExamActions::ExitStep::ConfirmCancel: {
        const Confirmation question {
            .title = QStringLiteral("Cancel exam?"),
            .message = QStringLiteral("Your current exam progress will be discarded."),
            .continueLabel = QStringLiteral("Cancel exam"),
            .cancelLabel = QStringLiteral("Cancel"),
            .isDestructive = true,
        };
        _dialogs.confirm(question, [this](std::optional<bool> answer) {
            if (!answer.value_or(false) || !_controller)
                return;
            _controller->examActions().cancelExam();
            emit closeRequested();
        });
        break;
    }
    case ExamActions::ExitStep::OfferSave: {
        const Confirmation question {
            .title = QStringLiteral("Save Result"),
            .message = QStringLiteral("Do you want to save this result?"),
            .continueLabel = QStringLiteral("Save"),
            .cancelLabel = QStringLiteral("No"),
        };
        _dialogs.confirm(question, [this](std::optional<bool> answer) {
            if (!answer || !_controller)
                return;
            if (*answer)
                _controller->examActions().acceptSaveOffer();
            else
                _controller->examActions().declineSaveOffer();
            emit closeRequested();
        });
        break;
    }
    case ExamActions::ExitStep::Close:
        emit closeRequested();
        break;
    }
}

void ExamPageController::bookmarkQuestion()
{
    spawn(bookmark(_controller));
}

void ExamPageController::reportError()
{
    if (!_controller)
        return;
    const ExamCourse *subject = _controller->getCurrentExamCourse();
    const Question *question = _controller->getCurrentQuestion();
    if (subject && question)
        ErrorReportController::show(*subject, *question);
}
