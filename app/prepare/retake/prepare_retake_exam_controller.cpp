/*
 * Starts a new exam from questions attempted before. setDto stores a copy of the argument, points
 * the option editor at that copy and selects the full count; startExam then loads the questions
 * for the selected count, wraps them as one subject and builds, checks and prepares the exam. A
 * failed load is only logged: it leaves no questions, and the start check decides what follows.
 * The exam page goes on top, so this page and its options remain.
 */
#include "prepare_retake_exam_controller.h"

#include "content/readers/file_reader.h"
#include "core/routes/router.h"
#include "core/util/message_service.h"
#include "core/util/text_format.h"
#include "exam/loaders/load_questions_from_attempts.h"
#include "exam/session/exam_start_check.h"
#include "model/exam/exam.h"
#include "model/page_args/exam_page_args.h"
#include "model/page_args/exam_prepare_dto.h"
#include "prepare/prepare_exam/prepare_exam_controller.h"
#include "prepare/prepare_log.h"
#include "prepare/prepare_variant.h"
#include "prepare/prepare_readers.h"
#include "support/async.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>

PrepareRetakeExamController::PrepareRetakeExamController(QObject *parent)
    : PreparePageController(Timing::ExamModeOnly, Candidate::Learner, parent)
{
}

PrepareRetakeExamController::~PrepareRetakeExamController() = default;

QVariant PrepareRetakeExamController::dtoValue() const
{
    return _dto ? QVariant::fromValue(*_dto) : QVariant();
}

void PrepareRetakeExamController::setDto(const QVariant &value)
{
    std::optional<RetakeExamDto> dto = variantRecord<RetakeExamDto>(value);
    // A wrong type keeps the earlier argument, options and selection.
    if (!dto) {
        qCWarning(lcPrepare) << "The retake page needs a RetakeExamDto, not" << value.typeName();
        return;
    }
    _dto = std::move(dto);
    // Must follow the move above, because the editor works on the options inside _dto.
    editOptions(_dto->controller);
    _selected = int(_dto->questions.size());
    emit dtoChanged();
    emit selectedChanged();
    emit startHintChanged();
}

QVariantList PrepareRetakeExamController::counts() const
{
    QVariantList list;
    if (!_dto)
        return list;
    for (int count : TextFormat::intervalList(int(_dto->questions.size())))
        list << count;
    return list;
}

QVariantList PrepareRetakeExamController::countItems() const
{
    QVariantList items;
    for (const QVariant &count : counts())
        items << QVariantMap { { QStringLiteral("value"), count }, { QStringLiteral("label"), count.toString() } };
    return items;
}

void PrepareRetakeExamController::setSelectedNumOfQuestions(int count)
{
    if (_selected == count)
        return;
    _selected = count;
    emit selectedChanged();
}

QCoro::Task<void> PrepareRetakeExamController::startExam()
{
    // A copy, so that a new setDto during the await cannot change what this start uses.
    const RetakeExamDto dto = *_dto;
    // The course's own exam content wins for reading; the dto's id is only the fallback.
    const qint64 examContentId = dto.course.exam_content_id.value_or(dto.exam_content_id);
    std::vector<Question> questions;
    try {
        const std::shared_ptr<FileReader> reader = PrepareReaders::make(examContentId);
        LoadQuestionsFromAttempts load(dto.questions, dto.course, *reader);
        questions = co_await guarded(this, load.run(_selected));
    } catch (const OwnerGone &) {
        throw;
    } catch (const std::exception &error) {
        qCWarning(lcPrepare) << "The questions of the retake could not be read:" << error.what();
    }

    // Counts what was loaded, not what was selected: if 20 were chosen and 18 found, the subject
    // asks for 18.
    ExamCourse subject = ExamCourse::required(qint64(questions.size()), dto.course);
    subject.questions = std::move(questions);
    ExamPrepareDto prepared(dto.exam_content_id, std::vector<ExamCourse> { std::move(subject) },
                            dto.controller.username);
    auto exam = std::make_shared<Exam>(Exam::fromExamPrepareDto(prepared));
    // The prepared dto was given just the username; the other edited options reach the exam here.
    exam->updateFromController(dto.controller);
    try {
        // Questions that are no longer installed leave nothing to retake: say so, start nothing.
        ExamStartCheck::require(*exam);
    } catch (const StateError &refused) {
        MessageService::instance().showPage(refused.message());
        co_return;
    }
    exam->prepareForStart();
    Router::instance().push(QStringLiteral("/exam-page"), QVariant::fromValue(ExamPageDto { exam }));
}
