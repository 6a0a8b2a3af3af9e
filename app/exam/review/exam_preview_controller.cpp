/*
 * Rebuilds a saved result into an exam without questions and shows it as one slab per subject.
 * loadPage() runs rebuild(), which joins the stored subject results with courses and papers from
 * the content, then fills the slab model and announces the exam. The dialog and the subject review
 * both work from that one shared exam, so neither does anything until a load has succeeded. Slab
 * rows and subject results share the same order, which lets a row number select a subject.
 */
#include "exam_preview_controller.h"

#include "content/readers/file_reader.h"
#include "core/dialogs/dialog_service.h"
#include "core/routes/router.h"
#include "core/util/message_service.h"
#include "exam/exam_log.h"
#include "exam/util/number_text.h"
#include "model/exam/exam.h"
#include "model/page_args/exam_page_args.h"
#include "storage/database/exam_course_result_db.h"
#include "support/async.h"
#include "support/errors.h"

#include <QCoro/QCoroTask>

#include <algorithm>

std::vector<ResultSlabModel::Slab> ResultSlabModel::slabsOf(const Exam &exam)
{
    std::vector<Slab> slabs;
    // Without a result there are no subjects to list, so the model ends up empty.
    if (!exam.examResult)
        return slabs;
    for (const ExamCourseResult &subject : exam.examResult->examCourseResults) {
        Slab slab;
        // The course's code is preferred; the title stored with the result stands in when no
        // course is attached.
        slab.title = subject.course ? subject.course->course_code : subject.title;
        if (subject.courseSession)
            slab.title += QStringLiteral(" - ") + subject.courseSession->session;
        slab.correct = subject.score;
        // Taken from the total and not from the attempts: with 40 questions, 30 attempted and 24
        // correct, this gives 16, of which 10 were left unanswered.
        slab.incorrect = subject.num_of_questions - subject.score;
        slab.attempted = subject.attempted;
        const double percent = subject.scorePercent();
        // Scaled for a progress bar, so 60 percent becomes 0.6; the clamp holds an out-of-range
        // score within 0 to 1.
        slab.progress = std::clamp(percent / 100.0, 0.0, 1.0);
        slab.percentText = QString::number(subject.wholePercent()) + QLatin1Char('%');
        slabs.push_back(std::move(slab));
    }
    return slabs;
}

int ResultSlabModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(_slabs.size());
}

QVariant ResultSlabModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(_slabs.size()))
        return {};
    const Slab &slab = _slabs[std::size_t(index.row())];
    switch (role) {
    case TitleRole:
        return slab.title;
    case CorrectRole:
        return slab.correct;
    case IncorrectRole:
        return slab.incorrect;
    case AttemptedRole:
        return slab.attempted;
    case ProgressRole:
        return slab.progress;
    case PercentTextRole:
        return slab.percentText;
    case DetailsAllowedRole:
        // One flag for the whole model, so every row gives the same answer.
        return _detailsAllowed;
    default:
        return {};
    }
}

QHash<int, QByteArray> ResultSlabModel::roleNames() const
{
    return { { TitleRole, "title" },
             { CorrectRole, "correct" },
             { IncorrectRole, "incorrect" },
             { AttemptedRole, "attempted" },
             { ProgressRole, "progress" },
             { PercentTextRole, "percentText" },
             { DetailsAllowedRole, "detailsAllowed" } };
}

void ResultSlabModel::setSlabs(std::vector<Slab> slabs, bool detailsAllowed)
{
    // The slabs and the flag both change inside the reset, so views reread them together and never
    // see new rows with the old flag.
    beginResetModel();
    _slabs = std::move(slabs);
    _detailsAllowed = detailsAllowed;
    endResetModel();
}

ExamPreviewController::ExamPreviewController(QObject *parent)
    : PageController(parent)
    , _slabs(new ResultSlabModel(this))
{
}

ExamPreviewController::~ExamPreviewController() = default;

const ExamResult *ExamPreviewController::resultRecord() const
{
    return _result.metaType() == QMetaType::fromType<ExamResult>()
        ? static_cast<const ExamResult *>(_result.constData())
        : nullptr;
}

QVariant ExamPreviewController::exam() const
{
    // An invalid QVariant, not one holding a null pointer, tells QML that nothing is loaded yet.
    return _exam ? QVariant::fromValue(_exam) : QVariant();
}

void ExamPreviewController::setResult(const QVariant &result)
{
    _result = result;
    emit resultChanged();
    if (isComplete())
        reload();
}

QCoro::Task<Exam> ExamPreviewController::rebuild(ExamResult result)
{
    std::unique_ptr<FileReader> reader = FileReader::make(result.exam_content_id);
    auto fetch = ExamCourseResultDb().fetchByExamReference(result.reference);
    std::vector<ExamCourseResult> subjects = co_await std::move(fetch);
    qint64 questions = 0;
    for (const ExamCourseResult &subject : subjects)
        questions += subject.num_of_questions;
    // The total is summed again from the stored subjects, replacing the one that came with the
    // result: subjects of 40 and 50 questions give 90.
    result.num_of_questions = questions;

    std::vector<ExamCourse> examCourses;
    for (ExamCourseResult &subject : subjects) {
        auto readCourse = reader->getCourse(subject.course_id);
        std::optional<Course> course = co_await std::move(readCourse);
        // One missing course fails the whole rebuild, whereas a missing paper below only leaves
        // that subject without one.
        if (!course)
            throw StateError(QStringLiteral("Subject %1 is not installed.").arg(subject.course_id));
        std::optional<CourseSession> paper;
        if (subject.course_session_id) {
            auto readPaper = reader->getCourseSession(subject.course_id, *subject.course_session_id);
            paper = co_await std::move(readPaper);
        }
        // Attached to the stored result as well as to the exam course, since slabsOf() takes its
        // titles from here.
        subject.course = *course;
        subject.courseSession = paper;
        ExamCourse examCourse =
            ExamCourse::required(subject.num_of_questions, *course, paper, subject.question_activities);
        // Present but empty: the breakdown needs no questions, and none are read from the content
        // here.
        examCourse.questions = std::vector<Question> {};
        examCourses.push_back(std::move(examCourse));
    }
    // Moved only after the loop, which still uses the subjects by reference, and before
    // fromExamResult() reads the result.
    result.examCourseResults = std::move(subjects);
    co_return Exam::fromExamResult(result, std::move(examCourses));
}

QCoro::Task<void> ExamPreviewController::loadPage()
{
    const int generation = currentLoad();
    std::shared_ptr<Exam> exam;
    try {
        // rebuild() takes its argument by value, so a new route argument set during the load does
        // not disturb it.
        auto build = rebuild(*resultRecord());
        Exam built = co_await guarded(this, std::move(build));
        exam = std::make_shared<Exam>(std::move(built));
    } catch (const OwnerGone &) {
        throw;
    } catch (const std::exception &failure) {
        // The cause is logged because errorTextFor() gives the page the same fixed text for every
        // failure.
        qCWarning(lcExam) << "the saved result could not be rebuilt:" << failure.what();
        throw;
    }
    if (generation != currentLoad())
        co_return;
    _exam = exam;
    // An exam without a result is treated as locked, with no slabs.
    _slabs->setSlabs(ResultSlabModel::slabsOf(*_exam), _exam->examResult && _exam->examResult->show_result);
    // Both signals follow the assignments above, so a handler can already read the exam and its
    // slabs.
    emit stateChanged();
    emit loadedOnce();
}

void ExamPreviewController::showResult()
{
    if (_exam)
        DialogService::instance().openFor(resultDialogUrl, { { QStringLiteral("exam"), QVariant::fromValue(_exam) } });
}

bool ExamPreviewController::openSubject(int row)
{
    // The negative test comes before the cast, which would otherwise turn -1 into a huge index.
    if (!_exam || !_exam->examResult || row < 0 || std::size_t(row) >= _exam->examResult->examCourseResults.size())
        return false;
    // The lock is checked here too, so the details stay closed whatever the caller made of the
    // slab's detailsAllowed flag.
    if (!_exam->examResult->show_result) {
        MessageService::instance().showGlobal(lockedText);
        return false;
    }
    ExamCoursePreviewArgs args { *_exam->examResult, _exam->examResult->examCourseResults[std::size_t(row)] };
    return Router::instance().push(QStringLiteral("/exam-course-preview-page"), QVariant::fromValue(args)) != nullptr;
}
