#pragma once

// A content reader for the topic-practice tests: subjects with papers and topics made in the test,
// each paper holding numbered objective and theory questions, class levels with their topic links.
// Every read is written down in order ("questions 72", "theory 71", "topics 7", "classes",
// "links 3"), so a test can tell which papers were read and how often.

#include "prepare_test_support.h"
#include "prepare/prepare_variant.h"

#include "support/errors.h"

#include <QPromise>
#include <QStringList>
#include <qcoro/qcorofuture.h>

#include <memory>

namespace preparetest {

struct TopicBank
{
    std::vector<Course> courses;     // with papers (course_sessions) and topics
    std::map<qint64, int> objective; // paper id -> number of objective questions
    std::map<qint64, int> theory;    // paper id -> number of theory questions
    std::vector<Classification> classes;
    std::vector<TopicClassification> links;
    QStringList reads;
    // While set, the class read waits until it is finished; a failure text makes the read throw.
    std::shared_ptr<QPromise<void>> classesGate;
    QString classesFailure;

    // Question i (from 1) of paper p has the id p * 1000 + i, objective and theory alike.
    static qint64 idOf(qint64 paper, int i) { return paper * 1000 + i; }
};

inline TheoryQuestion theoryQuestion(qint64 id, qint64 paperId)
{
    return TheoryQuestion(id, paperId, id % 1000, QStringLiteral("Explain %1").arg(id), QStringLiteral("Because"));
}

// A topic naming questions (paper, i) in the given order; theory ones in the theory list.
inline Topic topicOf(qint64 id, qint64 courseId, const QString &title,
                     const std::vector<std::pair<qint64, int>> &objective,
                     const std::vector<std::pair<qint64, int>> &theory = {})
{
    Topic topic(id, courseId, title);
    for (const auto &[paper, i] : objective)
        topic.question_ids.emplace_back(TopicBank::idOf(paper, i), paper);
    for (const auto &[paper, i] : theory)
        topic.theory_question_ids.emplace_back(TopicBank::idOf(paper, i), paper);
    return topic;
}

// Every question 1..count of a paper.
inline std::vector<std::pair<qint64, int>> wholePaper(qint64 paper, int count, int from = 1)
{
    std::vector<std::pair<qint64, int>> named;
    for (int i = from; i <= count; ++i)
        named.emplace_back(paper, i);
    return named;
}

inline CourseSession paperOf(qint64 id, qint64 courseId, int objective, int theory)
{
    CourseSession paper(id, courseId, QString::number(2000 + id % 100));
    paper.questions_count = objective;
    paper.theory_questions_count = theory;
    return paper;
}

class TopicBankReader final : public FileReader
{
public:
    TopicBankReader(qint64 examContentId, TopicBank &bank)
        : FileReader(examContentId)
        , _bank(bank)
    {
    }

    QCoro::Task<std::vector<Course>> listCourses() override
    {
        _bank.reads << QStringLiteral("courses");
        std::vector<Course> plain;
        for (Course course : _bank.courses) {
            course.topics_count = course.topics ? qint64(course.topics->size()) : 0;
            course.sessions_count = course.course_sessions ? qint64(course.course_sessions->size()) : 0;
            course.course_sessions.reset();
            course.topics.reset();
            plain.push_back(std::move(course));
        }
        co_return plain;
    }
    QCoro::Task<std::vector<Course>> listCoursesWithTopicsAndSessions() override
    {
        _bank.reads << QStringLiteral("courses with papers");
        co_return std::vector<Course>(_bank.courses); // a copy: QCoro moves from a co_returned lvalue
    }
    QCoro::Task<std::optional<Course>> getCourse(qint64 courseId) override
    {
        for (const Course &course : _bank.courses)
            if (course.id == courseId)
                co_return course;
        co_return std::nullopt;
    }
    QCoro::Task<std::vector<CourseSession>> listCourseSessions(qint64 courseId) override
    {
        for (const Course &course : _bank.courses)
            if (course.id == courseId && course.course_sessions)
                co_return *course.course_sessions;
        co_return std::vector<CourseSession> {};
    }
    QCoro::Task<std::vector<Topic>> getTopics(qint64 courseId) override
    {
        _bank.reads << QStringLiteral("topics %1").arg(courseId);
        for (const Course &course : _bank.courses)
            if (course.id == courseId && course.topics)
                co_return *course.topics;
        co_return std::vector<Topic> {};
    }
    QCoro::Task<std::vector<Question>> listQuestions(qint64 paperId) override
    {
        _bank.reads << QStringLiteral("questions %1").arg(paperId);
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        std::vector<Question> questions;
        for (int i = 1; i <= _bank.objective[paperId]; ++i)
            questions.push_back(paperQuestion(TopicBank::idOf(paperId, i), paperId));
        co_return questions;
    }
    QCoro::Task<std::vector<TheoryQuestion>> listTheoryQuestions(qint64 paperId) override
    {
        _bank.reads << QStringLiteral("theory %1").arg(paperId);
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        std::vector<TheoryQuestion> questions;
        for (int i = 1; i <= _bank.theory[paperId]; ++i)
            questions.push_back(theoryQuestion(TopicBank::idOf(paperId, i), paperId));
        co_return questions;
    }
    QCoro::Task<std::vector<Classification>> listClasses() override
    {
        _bank.reads << QStringLiteral("classes");
        if (const std::shared_ptr<QPromise<void>> gate = _bank.classesGate)
            co_await gate->future();
        if (!_bank.classesFailure.isEmpty())
            throw StateError(_bank.classesFailure);
        co_return std::vector<Classification>(_bank.classes);
    }
    QCoro::Task<std::vector<TopicClassification>> listTopicClasses(std::optional<qint64> classificationId) override
    {
        _bank.reads << QStringLiteral("links %1")
                           .arg(classificationId ? QString::number(*classificationId) : QStringLiteral("all"));
        std::vector<TopicClassification> links;
        for (const TopicClassification &link : _bank.links)
            if (!classificationId || link.classification_id == *classificationId)
                links.push_back(link);
        co_return links;
    }

private:
    TopicBank &_bank;
};

// Installs readers over the bank for every exam content while it lives.
class TopicBankFixture final : public PrepareReaders
{
public:
    TopicBankFixture() { setInstance(this); }
    ~TopicBankFixture() override { setInstance(nullptr); }
    TopicBankFixture(const TopicBankFixture &) = delete;
    TopicBankFixture &operator=(const TopicBankFixture &) = delete;

    std::unique_ptr<FileReader> makeReader(qint64 examContentId) override
    {
        return std::make_unique<TopicBankReader>(examContentId, bank);
    }

    TopicBank bank;
};

}
