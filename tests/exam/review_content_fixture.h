/*
 * Serves content reads from plain maps that a test fills in. Constructing ReviewContent installs
 * it as the factory instance, makeReader then hands out ReviewReader objects, and each reader
 * answers from the fixture's own maps, so data set after a reader was made is still seen. Reads of
 * those maps go through check first, which logs the call and may throw. The fixture has to outlive
 * its readers, since they hold a reference to it.
 */
#pragma once

// A question bank in memory for the review and preview pages: subjects with their papers and
// questions, handed out by FileReader::make while the fixture lives. failAt names a call
// ("getQuestion", "listQuestions", ...) that throws instead of reading.
//     ReviewContent content;
//     content.courses = { ... }; content.papers[1] = { ... }; content.questions[10] = { ... };

#include "content/readers/file_reader.h"
#include "support/errors.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <map>

namespace examtest {

struct ReviewContent final : FileReaderFactory
{
    std::vector<Course> courses;
    std::map<qint64, std::vector<CourseSession>> papers; // by course id
    std::map<qint64, std::vector<Question>> questions;   // by paper id
    std::map<qint64, std::vector<Topic>> topics;         // by course id
    QString failAt;
    QStringList calls;

    ReviewContent();
    ~ReviewContent() override;
    // Copying is off because setInstance keeps the address of one object, and the destructor of a
    // copy would clear the registration of the original.
    ReviewContent(const ReviewContent &) = delete;
    ReviewContent &operator=(const ReviewContent &) = delete;

    std::unique_ptr<FileReader> makeReader(qint64 examContentId) override;

    // The call is logged before the comparison, so a call that fails is in calls too. Readers run
    // this inside the coroutine body, so the error reaches the caller when it awaits the task.
    void check(const QString &call)
    {
        calls << call;
        if (call == failAt)
            throw StateError(QStringLiteral("The content cannot be read"));
    }
};

class ReviewReader final : public FileReader
{
public:
    ReviewReader(qint64 examContentId, ReviewContent &content)
        : FileReader(examContentId)
        , _content(content)
    {
    }

    QCoro::Task<std::vector<Course>> listCourses() override
    {
        _content.check(QStringLiteral("listCourses"));
        co_return _content.courses;
    }
    QCoro::Task<std::optional<Course>> getCourse(qint64 courseId) override
    {
        _content.check(QStringLiteral("getCourse"));
        for (const Course &course : _content.courses)
            if (course.id == courseId)
                co_return course;
        co_return std::nullopt;
    }
    QCoro::Task<std::vector<CourseSession>> listCourseSessions(qint64 courseId) override
    {
        _content.check(QStringLiteral("listCourseSessions"));
        // find is used because operator[] would add an empty entry for an unknown course to the
        // test's own map.
        const auto it = _content.papers.find(courseId);
        co_return it == _content.papers.end() ? std::vector<CourseSession> {} : it->second;
    }
    QCoro::Task<std::vector<Topic>> getTopics(qint64 courseId) override
    {
        _content.check(QStringLiteral("getTopics"));
        const auto it = _content.topics.find(courseId);
        co_return it == _content.topics.end() ? std::vector<Topic> {} : it->second;
    }
    QCoro::Task<std::vector<Question>> listQuestions(qint64 paperId) override
    {
        _content.check(QStringLiteral("listQuestions"));
        const auto it = _content.questions.find(paperId);
        co_return it == _content.questions.end() ? std::vector<Question> {} : it->second;
    }
    QCoro::Task<std::optional<Question>> getQuestion(qint64 paperId, qint64 questionId) override
    {
        _content.check(QStringLiteral("getQuestion"));
        // A question is found only under its own paper: id 100 filed under paper 10 but asked for
        // with paper 11 gives nullopt.
        const auto it = _content.questions.find(paperId);
        if (it != _content.questions.end())
            for (const Question &question : it->second)
                if (question.id == questionId)
                    co_return question;
        co_return std::nullopt;
    }
    // This list and the two below stay empty and skip check, so they neither appear in calls nor
    // react to failAt.
    QCoro::Task<std::vector<TheoryQuestion>> listTheoryQuestions(qint64) override
    {
        co_return std::vector<TheoryQuestion> {};
    }
    QCoro::Task<std::vector<Classification>> listClasses() override { co_return std::vector<Classification> {}; }
    QCoro::Task<std::vector<TopicClassification>> listTopicClasses(std::optional<qint64>) override
    {
        co_return std::vector<TopicClassification> {};
    }

private:
    ReviewContent &_content;
};

inline ReviewContent::ReviewContent()
{
    setInstance(this);
}

inline ReviewContent::~ReviewContent()
{
    // Clears the instance whichever fixture set it last, so fixtures should live one after
    // another, not side by side.
    setInstance(nullptr);
}

inline std::unique_ptr<FileReader> ReviewContent::makeReader(qint64 examContentId)
{
    return std::make_unique<ReviewReader>(examContentId, *this);
}

}
