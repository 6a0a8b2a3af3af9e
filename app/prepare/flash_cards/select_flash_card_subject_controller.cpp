/*
 * Collects the subject, paper and card count for a flash-card drill and passes them on as a
 * FlashCardPracticeDto. One resumable loadPage() serves both reads: _coursesRead and _papers
 * record what is already there, so the first load fetches the subjects, and chooseCourse() clears
 * the papers and reloads to fetch those of the new subject.
 */
#include "select_flash_card_subject_controller.h"

#include "flash_card_practice_dto.h"

#include "content/readers/file_reader.h"
#include "core/routes/router.h"
#include "core/util/message_service.h"
#include "prepare/prepare_log.h"
#include "prepare/prepare_readers.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

SelectFlashCardSubjectController::SelectFlashCardSubjectController(QObject *parent)
    : PageController(parent)
{
}

void SelectFlashCardSubjectController::setExamContentId(int id)
{
    if (_examContentId == id)
        return;
    _examContentId = id;
    emit changed();
}

QCoro::Task<void> SelectFlashCardSubjectController::loadPage()
{
    const int load = currentLoad();
    const std::shared_ptr<FileReader> reader = PrepareReaders::make(_examContentId);
    try {
        // Subjects read once are kept, so a retry after a failed paper read goes straight to the
        // papers.
        if (!_coursesRead) {
            std::vector<Course> courses = co_await guarded(this, reader->listCourses());
            if (load != currentLoad())
                co_return;
            _courses = std::move(courses);
            _coursesRead = true;
            emit changed();
        }
        // Done when no subject is chosen yet, as on the first load, or when its papers are already
        // in place.
        if (_courseIndex < 0 || _papers)
            co_return;
        const qint64 courseId = _courses[std::size_t(_courseIndex)].id;
        std::vector<CourseSession> papers = co_await guarded(this, reader->listCourseSessions(courseId));
        // A later choice of another subject began a load of its own.
        if (load != currentLoad())
            co_return;
        _papers = std::move(papers);
        emit changed();
    } catch (const OwnerGone &) {
        // Passed on ahead of the general handler, which reads a member of this object for its log
        // line.
        throw;
    } catch (const std::exception &error) {
        qCWarning(lcPrepare) << "The flash-card subjects or papers of exam content" << _examContentId
                             << "could not be read:" << error.what();
        throw;
    }
}

QString SelectFlashCardSubjectController::errorTextFor(const std::exception_ptr &) const
{
    // The flag tells which read failed: once the subjects are in, it can only be the papers.
    return _coursesRead ? papersFailedText : subjectsFailedText;
}

QStringList SelectFlashCardSubjectController::courseCodes() const
{
    QStringList codes;
    for (const Course &course : _courses)
        codes << course.course_code;
    return codes;
}

QStringList SelectFlashCardSubjectController::paperLabels() const
{
    QStringList labels;
    if (_papers)
        for (const CourseSession &paper : *_papers)
            labels << paper.session;
    return labels;
}

void SelectFlashCardSubjectController::setNumOfQuestions(int count)
{
    // A count outside the offered ones, such as 12, is ignored and the previous one stays.
    if (count == _numOfQuestions || !countOptions().contains(count))
        return;
    _numOfQuestions = count;
    emit changed();
}

void SelectFlashCardSubjectController::chooseCourse(int index)
{
    if (index < 0 || index >= int(_courses.size()))
        return;
    if (_courseIndex >= 0 && _courses[std::size_t(_courseIndex)].id == _courses[std::size_t(index)].id)
        return;
    // The papers must be cleared before reload(), because loadPage() returns early while it finds
    // some. The paper index goes with them, as it would point into the old list.
    _papers.reset();
    _paperIndex = -1;
    _courseIndex = index;
    emit changed();
    reload();
}

void SelectFlashCardSubjectController::choosePaper(int index)
{
    if (!_papers || index < 0 || index >= int(_papers->size()) || index == _paperIndex)
        return;
    _paperIndex = index;
    emit changed();
}

bool SelectFlashCardSubjectController::submit()
{
    if (_courseIndex < 0 || !_papers || _paperIndex < 0) {
        MessageService::instance().showPage(QStringLiteral("Please select a subject and session"));
        return false;
    }
    // The fields are filled by position, so their order must follow the struct's. Subject and
    // paper are copied, which keeps the dto independent of later choices here.
    auto dto = std::make_shared<FlashCardPracticeDto>(FlashCardPracticeDto {
        _courses[std::size_t(_courseIndex)], (*_papers)[std::size_t(_paperIndex)], _numOfQuestions, _examContentId });
    Router::instance().push(QStringLiteral("/flash-card-practice-page"), QVariant::fromValue(dto));
    return true;
}
