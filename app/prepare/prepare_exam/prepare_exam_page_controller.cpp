/*
 * Shows the subjects of a shared dto and turns that dto into a running exam. startExam fills in
 * missing questions, builds the exam, copies the edited options into it, checks it and only then
 * prepares it and changes the page. A failed load leaves as a StateError, while a refused check
 * shows its message and keeps the page.
 */
#include "prepare_exam_page_controller.h"

#include "content/readers/file_reader.h"
#include "core/routes/router.h"
#include "core/util/message_service.h"
#include "exam/loaders/load_questions.h"
#include "exam/session/exam_start_check.h"
#include "model/exam/exam.h"
#include "model/page_args/exam_page_args.h"
#include "model/page_args/exam_prepare_dto.h"
#include "prepare/prepare_log.h"
#include "prepare/prepare_readers.h"
#include "support/async.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>

#include <algorithm>

PrepareExamPageController::PrepareExamPageController(QObject *parent)
    : PreparePageController(Timing::ExamModeOnly, Candidate::Learner, parent)
{
}

PrepareExamPageController::~PrepareExamPageController() = default;

QVariant PrepareExamPageController::dtoValue() const
{
    return QVariant::fromValue(_dto);
}

void PrepareExamPageController::setDto(const QVariant &value)
{
    if (takeExamPrepareDto(value, _dto, "The preparation page"))
        emit summaryChanged();
}

QVariantList PrepareExamPageController::summary() const
{
    if (!_dto)
        return {};
    return subjectRows(_dto->examCourses, [](const ExamCourse &subject) -> qint64 { return subject.num_of_questions; });
}

int PrepareExamPageController::totalQuestions() const
{
    qint64 total = 0;
    if (_dto)
        for (const ExamCourse &subject : _dto->examCourses)
            total += subject.num_of_questions;
    return int(total);
}

QCoro::Task<void> PrepareExamPageController::startExam()
{
    // The local pointer keeps this dto alive across the await, even if setDto puts another in its
    // place.
    const std::shared_ptr<ExamPrepareDto> dto = _dto;
    // Subjects that arrive with their questions (fetched from the server) keep them.
    const bool carried = std::all_of(dto->examCourses.begin(), dto->examCourses.end(),
                                     [](const ExamCourse &subject) { return subject.questions.has_value(); });
    try {
        const std::shared_ptr<FileReader> reader = PrepareReaders::make(dto->exam_content_id);
        LoadQuestions load(*reader);
        // One subject without questions is enough to load for the whole list; an empty list counts
        // as carried and loads nothing.
        if (!carried)
            co_await guarded(this, load.applyToExamCourses(dto->examCourses));
    } catch (const OwnerGone &) {
        // Must come before the general handler, which uses this and would turn it into a
        // StateError.
        throw;
    } catch (const std::exception &error) {
        qCWarning(lcPrepare) << "The questions of the exam could not be loaded:" << error.what();
        // A load that failed midway may have changed the subjects, so the totals are read again.
        emit summaryChanged();
        throw StateError(QStringLiteral("The questions could not be loaded from this content package."));
    }
    emit summaryChanged();

    auto exam = std::make_shared<Exam>(Exam::fromExamPrepareDto(*dto));
    exam->updateFromController(dto->controller);
    try {
        // Checked before prepareForStart, so a refused exam is never prepared.
        ExamStartCheck::require(*exam);
    } catch (const StateError &refused) {
        MessageService::instance().showPage(refused.message());
        co_return;
    }
    exam->prepareForStart();
    Router::instance().replace(QStringLiteral("/exam-page"), QVariant::fromValue(ExamPageDto { exam }));
}
