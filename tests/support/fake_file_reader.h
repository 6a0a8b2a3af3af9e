#pragma once

// A content reader over records held in memory, and a set of them that FileReader::make hands out
// while it lives (header only: the tests that include it link the content library).
//     FakeContent content;
//     content.courses[7] = { course(1, "ENG"), course(2, "MTH") };
//     auto reader = FileReader::make(7); // reads content.courses[7]

#include "empty_reader.h"
#include "content/readers/file_reader.h"
#include "support/errors.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <map>

// The records of every exam content, by exam content id. Every call is written down in calls
// ("listCourses 7", "sumQuestions 7 12", "listQuestions 7 120", ...); a content id listed in failing
// makes every call fail. onCall, when set, runs at every call (to make something happen in the
// middle of a reading).
struct FakeContent final : FileReaderFactory
{
    std::map<qint64, std::vector<Course>> courses;                 // each with its topics and papers, if any
    std::map<qint64, qint64> questionCounts;                       // subject id -> sum of its papers' counts
    std::map<qint64, std::vector<Question>> questions;             // paper id -> its questions
    std::map<qint64, std::vector<TheoryQuestion>> theoryQuestions; // paper id -> its theory questions
    std::map<qint64, bool> failing;
    QStringList calls;
    std::function<void(const QString &call)> onCall;

    FakeContent();
    ~FakeContent() override;
    FakeContent(const FakeContent &) = delete;
    FakeContent &operator=(const FakeContent &) = delete;

    std::unique_ptr<FileReader> makeReader(qint64 examContentId) override;

    void check(qint64 examContentId, const QString &call)
    {
        calls << call;
        if (onCall)
            onCall(call);
        if (failing.count(examContentId) && failing[examContentId])
            throw StateError(QStringLiteral("The content cannot be read"));
    }
};

class FakeFileReader final : public EmptyReader
{
public:
    FakeFileReader(qint64 examContentId, FakeContent &content)
        : EmptyReader(examContentId)
        , _content(content)
    {
    }

    QCoro::Task<std::vector<Course>> listCourses() override
    {
        _content.check(examContentId, QStringLiteral("listCourses %1").arg(examContentId));
        std::vector<Course> plain;
        for (const Course &course : coursesOf()) {
            Course copy = course;
            copy.topics.reset();
            copy.course_sessions.reset();
            plain.push_back(std::move(copy));
        }
        co_return plain;
    }
    QCoro::Task<std::vector<Course>> listCoursesWithTopicsAndSessions() override
    {
        _content.check(examContentId, QStringLiteral("listCoursesWithTopicsAndSessions %1").arg(examContentId));
        co_return coursesOf();
    }
    QCoro::Task<std::optional<Course>> getCourse(qint64 courseId) override
    {
        _content.check(examContentId, QStringLiteral("getCourse %1 %2").arg(examContentId).arg(courseId));
        for (const Course &course : coursesOf()) {
            if (course.id == courseId)
                co_return course;
        }
        co_return std::nullopt;
    }
    QCoro::Task<std::vector<CourseSession>> listCourseSessions(qint64 courseId) override
    {
        _content.check(examContentId, QStringLiteral("listCourseSessions %1 %2").arg(examContentId).arg(courseId));
        for (const Course &course : coursesOf()) {
            if (course.id == courseId && course.course_sessions)
                co_return *course.course_sessions;
        }
        co_return std::vector<CourseSession> {};
    }
    QCoro::Task<qint64> getSumQuestionsCountForCourseId(qint64 courseId) override
    {
        _content.check(examContentId, QStringLiteral("sumQuestions %1 %2").arg(examContentId).arg(courseId));
        const auto it = _content.questionCounts.find(courseId);
        co_return it == _content.questionCounts.end() ? 0 : it->second;
    }
    QCoro::Task<std::vector<Topic>> getTopics(qint64 courseId) override
    {
        _content.check(examContentId, QStringLiteral("getTopics %1 %2").arg(examContentId).arg(courseId));
        for (const Course &course : coursesOf()) {
            if (course.id == courseId && course.topics)
                co_return *course.topics;
        }
        co_return std::vector<Topic> {};
    }
    QCoro::Task<std::vector<Question>> listQuestions(qint64 paperId) override
    {
        _content.check(examContentId, QStringLiteral("listQuestions %1 %2").arg(examContentId).arg(paperId));
        const auto it = _content.questions.find(paperId);
        co_return it == _content.questions.end() ? std::vector<Question> {} : it->second;
    }
    QCoro::Task<std::vector<TheoryQuestion>> listTheoryQuestions(qint64 paperId) override
    {
        _content.check(examContentId, QStringLiteral("listTheoryQuestions %1 %2").arg(examContentId).arg(paperId));
        const auto it = _content.theoryQuestions.find(paperId);
        co_return it == _content.theoryQuestions.end() ? std::vector<TheoryQuestion> {} : it->second;
    }

private:
    std::vector<Course> coursesOf() const
    {
        const auto it = _content.courses.find(examContentId);
        return it == _content.courses.end() ? std::vector<Course> {} : it->second;
    }

    FakeContent &_content;
};

inline FakeContent::FakeContent()
{
    setInstance(this);
}

inline FakeContent::~FakeContent()
{
    setInstance(nullptr);
}

inline std::unique_ptr<FileReader> FakeContent::makeReader(qint64 examContentId)
{
    return std::make_unique<FakeFileReader>(examContentId, *this);
}
