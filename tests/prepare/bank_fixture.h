#pragma once

// A content reader over subjects, papers, questions and topics made in the test, installed for
// every exam content while the fixture lives. Every call is written down in calls ("papers 1",
// "questions 101", "topics 1", "courses"); failing makes every call fail; while held, answers wait.
// underWay counts the calls not answered yet, so a test can let them end before the bank goes.

#include "content/readers/file_reader.h"
#include "prepare/prepare_readers.h"
#include "support/errors.h"

#include <QStringList>
#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include <map>
#include <memory>

namespace banktest {

struct Bank
{
    std::vector<Course> courses;
    std::map<qint64, std::vector<CourseSession>> papers; // subject id -> papers
    std::map<qint64, std::vector<Question>> questions;   // paper id -> questions
    std::map<qint64, std::vector<Topic>> topics;         // subject id -> topics
    QStringList calls;
    bool failing = false;
    bool held = false;
    int underWay = 0;
};

// Counts a call of the reader as under way while it lives.
class BankCallUnderWay
{
public:
    explicit BankCallUnderWay(Bank &bank)
        : _bank(bank)
    {
        ++_bank.underWay;
    }
    ~BankCallUnderWay() { --_bank.underWay; }
    BankCallUnderWay(const BankCallUnderWay &) = delete;
    BankCallUnderWay &operator=(const BankCallUnderWay &) = delete;

private:
    Bank &_bank;
};

class BankReader final : public FileReader
{
public:
    BankReader(qint64 examContentId, Bank &bank)
        : FileReader(examContentId)
        , _bank(bank)
    {
    }

    QCoro::Task<std::vector<Course>> listCourses() override
    {
        const BankCallUnderWay underWay(_bank);
        co_await answer(QStringLiteral("courses"));
        co_return std::vector<Course>(_bank.courses); // a copy: QCoro moves from a co_returned lvalue
    }
    QCoro::Task<std::optional<Course>> getCourse(qint64 courseId) override
    {
        const BankCallUnderWay underWay(_bank);
        co_await answer(QStringLiteral("course %1").arg(courseId));
        for (const Course &course : _bank.courses)
            if (course.id == courseId)
                co_return std::optional<Course>(course);
        co_return std::nullopt;
    }
    QCoro::Task<std::vector<CourseSession>> listCourseSessions(qint64 courseId) override
    {
        const BankCallUnderWay underWay(_bank);
        co_await answer(QStringLiteral("papers %1").arg(courseId));
        co_return std::vector<CourseSession>(_bank.papers[courseId]);
    }
    QCoro::Task<std::vector<Topic>> getTopics(qint64 courseId) override
    {
        const BankCallUnderWay underWay(_bank);
        co_await answer(QStringLiteral("topics %1").arg(courseId));
        co_return std::vector<Topic>(_bank.topics[courseId]);
    }
    QCoro::Task<std::vector<Question>> listQuestions(qint64 paperId) override
    {
        const BankCallUnderWay underWay(_bank);
        co_await answer(QStringLiteral("questions %1").arg(paperId));
        co_return std::vector<Question>(_bank.questions[paperId]);
    }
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
    // Like the real readers, the answer comes on a later turn of the event loop.
    QCoro::Task<void> answer(QString call)
    {
        _bank.calls << call;
        do {
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        } while (_bank.held);
        if (_bank.failing)
            throw StateError(QStringLiteral("The content cannot be read"));
    }

    Bank &_bank;
};

class BankFixture final : public PrepareReaders
{
public:
    BankFixture() { setInstance(this); }
    ~BankFixture() override { setInstance(nullptr); }
    BankFixture(const BankFixture &) = delete;
    BankFixture &operator=(const BankFixture &) = delete;

    std::unique_ptr<FileReader> makeReader(qint64 examContentId) override
    {
        return std::make_unique<BankReader>(examContentId, bank);
    }

    Bank bank;
};

inline Course course(qint64 id, const QString &code, qint64 topicsCount = 0)
{
    Course subject(id, code);
    subject.exam_content_id = 3;
    subject.course_title = code + QStringLiteral(" title");
    subject.topics_count = topicsCount;
    return subject;
}

inline CourseSession paper(qint64 id, qint64 courseId, const QString &session)
{
    return CourseSession(id, courseId, session);
}

inline Question question(qint64 id, qint64 paperId, qint64 number, const QString &text,
                         const QString &answer = QStringLiteral("A"))
{
    Question q(id, paperId, text, number, QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third"),
               QStringLiteral("fourth"), answer);
    return q;
}

inline Topic topic(qint64 id, qint64 courseId, const QString &title, std::optional<QString> content = std::nullopt)
{
    Topic t(id, courseId, title);
    t.content = std::move(content);
    return t;
}

}
