#include "file_reader_db.h"

#include <qcoro/qcorotask.h>

FileReaderDb::FileReaderDb(qint64 examContentId)
    : FileReader(examContentId)
{
}

QCoro::Task<std::vector<Course>> FileReaderDb::listCourses()
{
    co_return {};
}

QCoro::Task<std::vector<Course>> FileReaderDb::listCoursesWithTopicsAndSessions()
{
    co_return {};
}

QCoro::Task<std::optional<Course>> FileReaderDb::getCourse(qint64)
{
    co_return std::nullopt;
}

QCoro::Task<std::vector<CourseSession>> FileReaderDb::listCourseSessions(qint64)
{
    co_return {};
}

QCoro::Task<std::optional<CourseSession>> FileReaderDb::getCourseSession(qint64, qint64)
{
    co_return std::nullopt;
}

QCoro::Task<qint64> FileReaderDb::getSumQuestionsCountForCourseId(qint64)
{
    co_return 0;
}

QCoro::Task<std::vector<Topic>> FileReaderDb::getTopics(qint64)
{
    co_return {};
}

QCoro::Task<std::optional<Topic>> FileReaderDb::getTopic(qint64, qint64)
{
    co_return std::nullopt;
}

QCoro::Task<std::vector<Question>> FileReaderDb::listQuestions(qint64)
{
    co_return {};
}

QCoro::Task<std::optional<Question>> FileReaderDb::getQuestion(qint64, qint64)
{
    co_return std::nullopt;
}

QCoro::Task<std::vector<Question>> FileReaderDb::getQuestionsForIds(qint64, std::vector<qint64>)
{
    co_return {};
}

QCoro::Task<std::vector<TheoryQuestion>> FileReaderDb::listTheoryQuestions(qint64)
{
    co_return {};
}

QCoro::Task<std::vector<Classification>> FileReaderDb::listClasses()
{
    co_return {};
}

QCoro::Task<std::vector<TopicClassification>> FileReaderDb::listTopicClasses(std::optional<qint64>)
{
    co_return {};
}
