/*
 * Loads one saved subject for review and supplies the text of its heading. loadPage() takes the
 * route argument, reloads the subject through a content reader, wraps it in an exam of its own and
 * hands that to a new ExamController. The heading class then reads its title and count through
 * such a controller by subject index. State is published with stateChanged before a failure is
 * thrown.
 */
#include "exam_course_preview_controller.h"

#include "content/readers/file_reader.h"
#include "exam/exam_log.h"
#include "exam/loaders/load_exam_from_result.h"
#include "exam/session/exam_controller.h"
#include "model/exam/exam.h"
#include "model/page_args/exam_page_args.h"
#include "support/async.h"
#include "support/errors.h"

#include <QCoro/QCoroTask>

ExamCoursePreviewController::ExamCoursePreviewController(QObject *parent)
    : PageController(parent)
{
}

ExamCoursePreviewController::~ExamCoursePreviewController() = default;

const ExamCoursePreviewArgs *ExamCoursePreviewController::args() const
{
    // The type is compared before the cast, so a QVariant holding anything else gives null, and
    // canLoad() then reports false.
    return _argument.metaType() == QMetaType::fromType<ExamCoursePreviewArgs>()
        ? static_cast<const ExamCoursePreviewArgs *>(_argument.constData())
        : nullptr;
}

void ExamCoursePreviewController::setArgument(const QVariant &argument)
{
    _argument = argument;
    emit argumentChanged();
    if (isComplete())
        reload();
}

QString ExamCoursePreviewController::subtitle() const
{
    const ExamCoursePreviewArgs *given = args();
    if (given && given->examCourseResult.course && !given->examCourseResult.course->course_code.isEmpty())
        return given->examCourseResult.course->course_code;
    return QStringLiteral("Question-by-question review");
}

QCoro::Task<void> ExamCoursePreviewController::loadPage()
{
    // A copy, because args() points into _argument, which setArgument() can replace while this
    // coroutine is suspended. The dereference relies on canLoad().
    const ExamCoursePreviewArgs given = *args();
    const int generation = currentLoad();
    _canRetry = true;
    emit stateChanged();
    std::shared_ptr<Exam> exam;
    QString error;
    bool canRetry = true;
    // The id is optional, and an empty one does not equal 0, so a subject without a paper still
    // takes the reload path below.
    if (given.examCourseResult.course_session_id == 0) {
        // Questions fetched from the content server for a topic carry paper 0 and are never stored.
        error = serverText;
        canRetry = false;
    } else {
        try {
            std::unique_ptr<FileReader> reader = FileReader::make(given.examResult.exam_content_id);
            LoadExamFromResult loader(*reader);
            ExamCourse subject = co_await guarded(this, loader.loadExamCourse(given.examCourseResult));
            // Filled in from the result only when the course record carries no content id; an id
            // already there is kept.
            if (!subject.course.exam_content_id)
                subject.course.exam_content_id = given.examResult.exam_content_id;
            subject.course.topics = co_await guarded(this, reader->getTopics(subject.course.id));
            std::vector<ExamCourse> subjects;
            subjects.push_back(std::move(subject));
            exam = std::make_shared<Exam>(Exam::fromExamResult(given.examResult, std::move(subjects)));
        } catch (const OwnerGone &) {
            throw;
        } catch (const std::exception &failure) {
            qCWarning(lcExam) << "the saved subject" << given.examCourseResult.course_id
                              << "could not be reloaded:" << failure.what();
            error = failedText;
        }
    }
    // Another load has started meanwhile, so this one drops its exam and its error alike and
    // leaves the newer load's state untouched.
    if (generation != currentLoad())
        co_return;
    _canRetry = canRetry;
    if (exam) {
        // deleteLater() keeps the old controller alive until control returns to the event loop, so
        // views still bound to it can move to the new one on stateChanged.
        if (_controller)
            _controller->deleteLater();
        _controller = new ExamController(exam, this);
    }
    emit stateChanged();
    if (!error.isEmpty())
        throw AppError(error);
}

void SubjectReviewHeading::setController(ExamController *controller)
{
    _controller = controller;
    emit changed();
}

void SubjectReviewHeading::setSubjectIndex(int index)
{
    _subjectIndex = index;
    emit changed();
}

QString SubjectReviewHeading::title() const
{
    // The QPointer turns null when the controller is destroyed, so the heading then becomes empty
    // instead of reading a dead object.
    const ExamCourse *subject = _controller ? _controller->getCurrentExamCourse(_subjectIndex) : nullptr;
    if (!subject)
        return {};
    return subject->course.course_code + QLatin1Char(' ')
        + (subject->course_session ? subject->course_session->session : QString());
}

int SubjectReviewHeading::count() const
{
    const ExamCourse *subject = _controller ? _controller->getCurrentExamCourse(_subjectIndex) : nullptr;
    return subject && subject->questions ? int(subject->questions->size()) : 0;
}
