/*
 * Answers each content request by making a reader for the given exam content and awaiting its
 * result.
 */
#include "theory_reader_content.h"

#include "content/readers/file_reader.h"
#include "exam/loaders/load_questions_from_activities.h"

#include <qcoro/qcorotask.h>

QCoro::Task<std::optional<Course>> TheoryReaderContent::getCourse(qint64 examContentId, qint64 courseId)
{
    // The local reader must last until the read ends, so the result is awaited here instead of
    // handing back the reader's own task.
    const std::shared_ptr<FileReader> reader = FileReader::make(examContentId);
    co_return co_await reader->getCourse(courseId);
}

QCoro::Task<std::optional<CourseSession>> TheoryReaderContent::getCourseSession(qint64 examContentId, qint64 courseId,
                                                                                qint64 courseSessionId)
{
    const std::shared_ptr<FileReader> reader = FileReader::make(examContentId);
    co_return co_await reader->getCourseSession(courseId, courseSessionId);
}

QCoro::Task<std::vector<TheoryQuestion>>
TheoryReaderContent::loadTheoryQuestions(qint64 examContentId, SharedActivityMap activities, Course course)
{
    // Activities and course are taken by value, so the coroutine keeps them while the loader runs.
    // The activities pointer must not be null.
    const std::shared_ptr<FileReader> reader = FileReader::make(examContentId);
    LoadQuestionsFromActivities loader;
    co_return co_await loader.runForTheory(*activities, course, *reader);
}
