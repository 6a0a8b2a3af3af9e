#pragma once

// The base of the content readers of the tests: every reading finds nothing (no subjects, papers,
// topics, questions, theory questions, class levels or links) until a reader answers it with
// what it holds (header only).

#include "content/readers/file_reader.h"

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class EmptyReader : public FileReader
{
public:
    using FileReader::FileReader;

    QCoro::Task<std::vector<Course>> listCourses() override { co_return std::vector<Course> {}; }
    QCoro::Task<std::optional<Course>> getCourse(qint64) override { co_return std::nullopt; }
    QCoro::Task<std::vector<CourseSession>> listCourseSessions(qint64) override
    {
        co_return std::vector<CourseSession> {};
    }
    QCoro::Task<std::vector<Topic>> getTopics(qint64) override { co_return std::vector<Topic> {}; }
    QCoro::Task<std::vector<Question>> listQuestions(qint64) override { co_return std::vector<Question> {}; }
    QCoro::Task<std::vector<TheoryQuestion>> listTheoryQuestions(qint64) override
    {
        co_return std::vector<TheoryQuestion> {};
    }
    QCoro::Task<std::vector<Classification>> listClasses() override { co_return std::vector<Classification> {}; }
    QCoro::Task<std::vector<TopicClassification>> listTopicClasses(std::optional<qint64>) override
    {
        co_return std::vector<TopicClassification> {};
    }
};
