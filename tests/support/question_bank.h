#pragma once

// A question bank in memory: subjects, papers, questions and topics made in the test, read by every
// exam content's reader while the fixture lives. Every call is written down in calls ("papers 1",
// "questions 101", "topics 1", "courses", "course 1"); failing makes every
// call fail, failAt names the one reading that fails ("listQuestions", "getQuestion", ...); while
// held, answers wait. underWay counts the calls not answered yet, so a test can let them end
// before the bank goes. Like the real readers, answers come on a later turn of the event loop.
//     QuestionBank<> fixture;                    // what FileReader::make reads
//     QuestionBank<PrepareReaders> preparation;  // what the preparation pages read
//     fixture.bank.courses = { ... }; fixture.bank.papers[1] = { ... };

#include "empty_reader.h"
#include "content/readers/file_reader.h"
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
    QString failAt;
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

class BankReader final : public EmptyReader
{
public:
    BankReader(qint64 examContentId, Bank &bank)
        : EmptyReader(examContentId)
        , _bank(bank)
    {
    }

    QCoro::Task<std::vector<Course>> listCourses() override
    {
        const BankCallUnderWay underWay(_bank);
        co_await answer(QStringLiteral("listCourses"), QStringLiteral("courses"));
        co_return std::vector<Course>(_bank.courses); // a copy: QCoro moves from a co_returned lvalue
    }
    QCoro::Task<std::optional<Course>> getCourse(qint64 courseId) override
    {
        const BankCallUnderWay underWay(_bank);
        co_await answer(QStringLiteral("getCourse"), QStringLiteral("course %1").arg(courseId));
        for (const Course &course : _bank.courses)
            if (course.id == courseId)
                co_return std::optional<Course>(course);
        co_return std::nullopt;
    }
    QCoro::Task<std::vector<CourseSession>> listCourseSessions(qint64 courseId) override
    {
        const BankCallUnderWay underWay(_bank);
        co_await answer(QStringLiteral("listCourseSessions"), QStringLiteral("papers %1").arg(courseId));
        co_return std::vector<CourseSession>(_bank.papers[courseId]);
    }
    QCoro::Task<std::vector<Topic>> getTopics(qint64 courseId) override
    {
        const BankCallUnderWay underWay(_bank);
        co_await answer(QStringLiteral("getTopics"), QStringLiteral("topics %1").arg(courseId));
        co_return std::vector<Topic>(_bank.topics[courseId]);
    }
    QCoro::Task<std::vector<Question>> listQuestions(qint64 paperId) override
    {
        const BankCallUnderWay underWay(_bank);
        co_await answer(QStringLiteral("listQuestions"), QStringLiteral("questions %1").arg(paperId));
        co_return std::vector<Question>(_bank.questions[paperId]);
    }
    // As the readers' own look-up through the paper's list: a paper that cannot be read has no such
    // question, unless failAt is "getQuestion", which makes the look-up fail.
    QCoro::Task<std::optional<Question>> getQuestion(qint64 paperId, qint64 questionId) override
    {
        const BankCallUnderWay underWay(_bank);
        bool unreadable = false;
        try {
            co_await answer(QStringLiteral("getQuestion"), QStringLiteral("questions %1").arg(paperId));
        } catch (const StateError &) {
            if (_bank.failAt == QLatin1String("getQuestion"))
                throw;
            unreadable = true;
        }
        if (unreadable)
            co_return std::nullopt;
        for (const Question &question : _bank.questions[paperId])
            if (question.id == questionId)
                co_return std::optional<Question>(question);
        co_return std::nullopt;
    }

private:
    // Like the real readers, the answer comes on a later turn of the event loop.
    QCoro::Task<void> answer(QString method, QString call)
    {
        _bank.calls << call;
        do {
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        } while (_bank.held);
        if (_bank.failing || method == _bank.failAt)
            throw StateError(QStringLiteral("The content cannot be read"));
    }

    Bank &_bank;
};

// The bank, made and installed as the reader service Readers while it lives.
template <typename Readers = FileReaderFactory>
class QuestionBank final : public Readers
{
public:
    QuestionBank() { Readers::setInstance(this); }
    ~QuestionBank() override { Readers::setInstance(nullptr); }
    QuestionBank(const QuestionBank &) = delete;
    QuestionBank &operator=(const QuestionBank &) = delete;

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
