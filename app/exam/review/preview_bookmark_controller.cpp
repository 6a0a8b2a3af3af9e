/*
 * Looks up the three records behind a bookmark and exposes them to QML as QVariants. Each load
 * first clears the old records, reads course, paper and question in turn, and publishes them
 * together at the end. A record that is absent is not a failure: it leaves its QVariant invalid
 * and found() false, while an exception is logged and passed on.
 */
#include "preview_bookmark_controller.h"

#include "content/readers/file_reader.h"
#include "exam/exam_log.h"
#include "model/practice/bookmarked_question.h"
#include "support/async.h"

#include <QCoro/QCoroTask>

PreviewBookmarkController::PreviewBookmarkController(QObject *parent)
    : PageController(parent)
{
}

PreviewBookmarkController::~PreviewBookmarkController() = default;

const BookmarkedQuestion *PreviewBookmarkController::bookmarkRecord() const
{
    return _bookmark.metaType() == QMetaType::fromType<BookmarkedQuestion>()
        ? static_cast<const BookmarkedQuestion *>(_bookmark.constData())
        : nullptr;
}

void PreviewBookmarkController::setBookmark(const QVariant &bookmark)
{
    _bookmark = bookmark;
    emit bookmarkChanged();
    if (isComplete())
        reload();
}

bool PreviewBookmarkController::found() const
{
    // Cleared when a load starts, set only by one that succeeded.
    return _course.isValid() && _paper.isValid() && _question.isValid();
}

qint64 PreviewBookmarkController::examContentId() const
{
    const BookmarkedQuestion *bookmark = bookmarkRecord();
    // 0 stands for no bookmark.
    return bookmark ? bookmark->exam_content_id : 0;
}

QString PreviewBookmarkController::subtitle() const
{
    // The cast needs no type check because loadPage(), the one place that writes these fields,
    // stores either the matching record or an invalid QVariant.
    const Course *course = _course.isValid() ? static_cast<const Course *>(_course.constData()) : nullptr;
    const CourseSession *paper = _paper.isValid() ? static_cast<const CourseSession *>(_paper.constData()) : nullptr;
    return (course ? course->course_code : QString()) + QLatin1Char(' ') + (paper ? paper->session : QString());
}

QCoro::Task<void> PreviewBookmarkController::loadPage()
{
    // Copied, since the pointer leads into _bookmark, which setBookmark() may replace during the
    // awaits below.
    const BookmarkedQuestion bookmark = *bookmarkRecord();
    const int generation = currentLoad();
    // Cleared before the first read, so a failed load cannot leave the previous bookmark's
    // question on show.
    _course = _paper = _question = QVariant();
    emit stateChanged();
    std::optional<Course> course;
    std::optional<CourseSession> paper;
    std::optional<Question> question;
    try {
        std::unique_ptr<FileReader> reader = FileReader::make(bookmark.exam_content_id);
        course = co_await guarded(this, reader->getCourse(bookmark.course_id));
        paper = co_await guarded(this, reader->getCourseSession(bookmark.course_id, bookmark.course_session_id));
        question = co_await guarded(this, reader->getQuestion(bookmark.course_session_id, bookmark.question_id));
    } catch (const OwnerGone &) {
        throw;
    } catch (const std::exception &failure) {
        qCWarning(lcExam) << "saved question" << bookmark.question_id << "could not be read:" << failure.what();
        throw;
    }
    // A newer load owns the fields by now; storing these records would mix in those of an older
    // bookmark.
    if (generation != currentLoad())
        co_return;
    _course = course ? QVariant::fromValue(*course) : QVariant();
    _paper = paper ? QVariant::fromValue(*paper) : QVariant();
    _question = question ? QVariant::fromValue(*question) : QVariant();
    emit stateChanged();
}
