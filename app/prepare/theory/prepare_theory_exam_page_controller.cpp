/*
 * Shows the subjects of an exam preparation and turns them into a running theory exam. The route
 * argument is stored as a shared ExamPrepareDto, from which the summary rows and their total are
 * computed on every read. Starting the exam fills in missing questions in that same dto, so the
 * rows can change before the page is replaced. The summary signal is therefore sent both when a
 * dto is taken and after the load.
 */
#include "prepare_theory_exam_page_controller.h"

#include "content/readers/file_reader.h"
#include "core/routes/router.h"
#include "core/util/message_service.h"
#include "exam/loaders/load_questions.h"
#include "model/page_args/exam_prepare_dto.h"
#include "model/theory/theory_exam.h"
#include "prepare/prepare_log.h"
#include "prepare/prepare_readers.h"
#include "support/async.h"
#include "support/errors.h"
#include "support/random_source.h"

#include <qcoro/qcorotask.h>

PrepareTheoryExamPageController::PrepareTheoryExamPageController(QObject *parent)
    : PreparePageController(Timing::Always, Candidate::AsGiven, parent)
{
}

PrepareTheoryExamPageController::~PrepareTheoryExamPageController() = default;

QVariant PrepareTheoryExamPageController::dtoValue() const
{
    return QVariant::fromValue(_dto);
}

void PrepareTheoryExamPageController::setDto(const QVariant &value)
{
    if (takeExamPrepareDto(value, _dto, "The theory preparation page"))
        emit summaryChanged();
}

QVariantList PrepareTheoryExamPageController::summary() const
{
    // Without a dto there are no rows, and totalQuestions() then adds up to 0.
    if (!_dto)
        return {};
    // A subject counts the theory questions it carries, else the number asked of its paper.
    return subjectRows(_dto->examCourses, [](const ExamCourse &subject) -> qint64 {
        // The count can change when questions arrive: a subject asked for 20 whose load yields 12
        // shows 20 before startExam() and 12 after it. Questions that are set but empty count as
        // 0, not as the number asked.
        return subject.theoryQuestions ? qint64(subject.theoryQuestions->size()) : subject.num_of_questions;
    });
}

int PrepareTheoryExamPageController::totalQuestions() const
{
    int total = 0;
    // The total is taken from the rows, so it follows the same counting rule as the summary shown
    // beside it.
    for (const QVariant &row : summary())
        total += row.toMap().value(QStringLiteral("questions")).toInt();
    return total;
}

QCoro::Task<void> PrepareTheoryExamPageController::startExam()
{
    // This own reference keeps the dto alive, and the same one in use, while the load is
    // suspended, even if setDto() changes _dto meanwhile.
    const std::shared_ptr<ExamPrepareDto> dto = _dto;
    try {
        // Only subjects without questions load theirs; the others keep what they carry.
        std::vector<std::size_t> positions;
        std::vector<ExamCourse> toLoad;
        for (std::size_t i = 0; i < dto->examCourses.size(); ++i) {
            if (!dto->examCourses[i].theoryQuestions) {
                positions.push_back(i);
                // The loader works on copies, so a load that fails halfway leaves the dto's
                // subjects as they were. The copy back pairs toLoad[i] with positions[i], which
                // relies on the loader keeping order and size.
                toLoad.push_back(dto->examCourses[i]);
            }
        }
        if (!toLoad.empty()) {
            const std::shared_ptr<FileReader> reader = PrepareReaders::make(dto->exam_content_id);
            LoadQuestions load(*reader);
            auto loading = load.applyToTheoryExamCourses(toLoad, RandomSource::instance());
            co_await guarded(this, std::move(loading));
            for (std::size_t i = 0; i < positions.size(); ++i)
                dto->examCourses[positions[i]] = std::move(toLoad[i]);
        }
    } catch (const OwnerGone &) {
        // OwnerGone passes on unchanged, with no warning logged and no StateError put in its
        // place.
        throw;
    } catch (const std::exception &error) {
        qCWarning(lcPrepare) << "The theory questions could not be loaded:" << error.what();
        throw StateError(QStringLiteral("The theory questions could not be loaded from this content package."));
    }
    emit summaryChanged();
    // Just the first subject is checked, because the exam is built from it. Stopping here keeps
    // the page open instead of starting an exam with no questions.
    if (dto->examCourses.empty() || !dto->examCourses.front().theoryQuestions
        || dto->examCourses.front().theoryQuestions->empty()) {
        const QString code =
            dto->examCourses.empty() ? QStringLiteral("The subject") : dto->examCourses.front().course.course_code;
        MessageService::instance().showPage(
            code + QStringLiteral(" has no theory questions. Choose another paper or subject."));
        co_return;
    }
    auto exam = std::make_shared<TheoryExam>(TheoryExam::fromExamPrepareDto(*dto));
    Router::instance().replace(QStringLiteral("/theory-exam-page"), QVariant::fromValue(exam));
}
