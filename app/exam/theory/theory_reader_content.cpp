#include "theory_reader_content.h"

#include "content/readers/file_reader.h"
#include "exam/loaders/load_questions_from_activities.h"

#include <qcoro/qcorotask.h>

namespace {

TheoryReaderContent::Factory &installedFactory()
{
    static TheoryReaderContent::Factory factory;
    return factory;
}

}

std::unique_ptr<FileReader> TheoryReaderContent::makeReader(qint64 examContentId)
{
    const Factory &factory = installedFactory();
    return factory ? factory(examContentId) : FileReader::make(examContentId);
}

void TheoryReaderContent::setFactory(Factory factory)
{
    installedFactory() = std::move(factory);
}

QCoro::Task<std::optional<Course>> TheoryReaderContent::getCourse(qint64 examContentId, qint64 courseId)
{
    const std::shared_ptr<FileReader> reader = makeReader(examContentId);
    co_return co_await reader->getCourse(courseId);
}

QCoro::Task<std::optional<CourseSession>> TheoryReaderContent::getCourseSession(qint64 examContentId, qint64 courseId,
                                                                                qint64 courseSessionId)
{
    const std::shared_ptr<FileReader> reader = makeReader(examContentId);
    co_return co_await reader->getCourseSession(courseId, courseSessionId);
}

QCoro::Task<std::vector<TheoryQuestion>> TheoryReaderContent::loadTheoryQuestions(qint64 examContentId,
                                                                                  SharedActivityMap activities, Course course)
{
    const std::shared_ptr<FileReader> reader = makeReader(examContentId);
    LoadQuestionsFromActivities loader;
    co_return co_await loader.runForTheory(*activities, course, *reader);
}
