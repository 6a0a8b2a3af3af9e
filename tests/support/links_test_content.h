/*
 * Serves made-up exam content through the reader interface, so code that asks the installed
 * factory for a reader gets plain structs turned into courses, sessions, topics and questions.
 * SpecContent holds the specs and the call log; each reader it makes takes its own copy of the
 * specs but a pointer to the one log. The reads build fresh results on each call and await
 * nothing. Nothing checks that the question and paper ids a topic lists exist among the papers.
 */
#pragma once

// A content package made in the test for exam links and events: subjects with papers of n
// questions (ids paper x 1000 + 1, + 2, ...) and topics that list some of those questions.
// Installed as every exam content's reader while it lives. Header only.

#include "content/readers/file_reader.h"
#include "model/json/json_fields.h"

#include <qcoro/qcorotask.h>

#include <map>
#include <vector>

namespace linkstest {

struct PaperSpec
{
    qint64 id = 0;
    // Questions count from 1, so 0 gives an empty paper. Past 1000 the ids run into those of the
    // next paper id: question 1001 of paper 1 and question 1 of paper 2 are both 2001.
    int questions = 0;
};

struct TopicSpec
{
    qint64 id = 0;
    QString title;
    std::vector<std::pair<qint64, qint64>> questions; // (question id, paper id), in topic order
};

struct SubjectSpec
{
    qint64 id = 0;
    QString code;
    QString title;
    std::vector<PaperSpec> papers;
    std::vector<TopicSpec> topics;
};

inline Question contentQuestion(qint64 id, qint64 paperId)
{
    // question_no carries the whole id, not the place within the paper, and the answer is A
    // whatever the question.
    return Question::fromJson(Json { { "id", id },
                                     { "course_session_id", paperId },
                                     { "question", "Question " + std::to_string(id) },
                                     { "question_no", id },
                                     { "option_a", "a" },
                                     { "option_b", "b" },
                                     { "option_c", "c" },
                                     { "option_d", "d" },
                                     { "answer", "A" } });
}

// A topic over the questions first..last of one paper.
inline TopicSpec topicOver(qint64 id, const char *title, qint64 paperId, int first, int last)
{
    TopicSpec topic { id, QString::fromUtf8(title), {} };
    // With paper 3, first 2 and last 4 the topic lists 3002, 3003 and 3004, each paired with 3.
    // Both ends count, and a last below first leaves the topic empty.
    for (int n = first; n <= last; ++n)
        topic.questions.emplace_back(paperId * 1000 + n, paperId);
    return topic;
}

class SpecReader final : public FileReader
{
public:
    SpecReader(qint64 examContentId, const std::vector<SubjectSpec> &subjects, QStringList *calls)
        : FileReader(examContentId)
        , _subjects(subjects)
        , _calls(calls)
    {
    }

    QCoro::Task<std::vector<Course>> listCourses() override
    {
        note(QStringLiteral("listCourses"));
        std::vector<Course> out;
        for (const SubjectSpec &subject : _subjects)
            out.push_back(courseOf(subject));
        co_return out;
    }
    QCoro::Task<std::vector<Course>> listCoursesWithTopicsAndSessions() override
    {
        note(QStringLiteral("listCoursesWithTopicsAndSessions"));
        std::vector<Course> out;
        for (const SubjectSpec &subject : _subjects) {
            Course course = courseOf(subject);
            course.course_sessions = papersOf(subject);
            course.topics = topicsOf(subject);
            out.push_back(std::move(course));
        }
        co_return out;
    }
    QCoro::Task<std::optional<Course>> getCourse(qint64 courseId) override
    {
        // The first subject with the id wins, and its course comes without papers or topics, which
        // only listCoursesWithTopicsAndSessions fills in.
        for (const SubjectSpec &subject : _subjects)
            if (subject.id == courseId)
                co_return courseOf(subject);
        co_return std::nullopt;
    }
    QCoro::Task<std::vector<CourseSession>> listCourseSessions(qint64 courseId) override
    {
        for (const SubjectSpec &subject : _subjects)
            if (subject.id == courseId)
                co_return papersOf(subject);
        co_return std::vector<CourseSession> {};
    }
    QCoro::Task<std::vector<Topic>> getTopics(qint64 courseId) override
    {
        note(QStringLiteral("getTopics %1").arg(courseId));
        for (const SubjectSpec &subject : _subjects)
            if (subject.id == courseId)
                co_return topicsOf(subject);
        co_return std::vector<Topic> {};
    }
    QCoro::Task<std::vector<Question>> listQuestions(qint64 courseSessionId) override
    {
        note(QStringLiteral("listQuestions %1").arg(courseSessionId));
        std::vector<Question> out;
        // The search runs through all subjects without stopping at a match, so a paper id used
        // twice yields the questions of both; an unknown id yields an empty list.
        for (const SubjectSpec &subject : _subjects)
            for (const PaperSpec &paper : subject.papers)
                if (paper.id == courseSessionId)
                    for (int n = 1; n <= paper.questions; ++n)
                        out.push_back(contentQuestion(paper.id * 1000 + n, paper.id));
        co_return out;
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
    static Course courseOf(const SubjectSpec &subject)
    {
        Course course(subject.id, subject.code);
        // Fixed at 1, whatever exam content the reader was made for.
        course.exam_content_id = 1;
        if (!subject.title.isEmpty())
            course.course_title = subject.title;
        return course;
    }
    static std::vector<CourseSession> papersOf(const SubjectSpec &subject)
    {
        std::vector<CourseSession> out;
        for (const PaperSpec &paper : subject.papers) {
            CourseSession session(paper.id, subject.id, QStringLiteral("2019"));
            session.questions_count = paper.questions;
            out.push_back(session);
        }
        return out;
    }
    static std::vector<Topic> topicsOf(const SubjectSpec &subject)
    {
        std::vector<Topic> out;
        for (const TopicSpec &spec : subject.topics) {
            Topic topic(spec.id, subject.id, spec.title);
            for (const auto &[questionId, paperId] : spec.questions)
                topic.question_ids.emplace_back(questionId, paperId);
            out.push_back(std::move(topic));
        }
        return out;
    }
    void note(const QString &call)
    {
        // Entries are the method name, followed by the id where the read takes one, as in
        // "getTopics 7". A null list turns the logging off.
        if (_calls)
            _calls->append(call);
    }

    std::vector<SubjectSpec> _subjects;
    // Not owned: makeReader passes the address of its own list, so a reader must not be used once
    // that SpecContent is gone.
    QStringList *_calls;
};

// Installs readers over the subjects for every exam content while it lives; calls lists every
// read of the content.
class SpecContent final : public FileReaderFactory
{
public:
    explicit SpecContent(std::vector<SubjectSpec> subjects)
        : subjects(std::move(subjects))
    {
        // The destructor sets the installed factory to null, not back to an earlier one, so the
        // lives of two of these must not overlap.
        setInstance(this);
    }
    ~SpecContent() override { setInstance(nullptr); }
    SpecContent(const SpecContent &) = delete;
    SpecContent &operator=(const SpecContent &) = delete;

    std::unique_ptr<FileReader> makeReader(qint64 examContentId) override
    {
        return std::make_unique<SpecReader>(examContentId, subjects, &calls);
    }

    // A change here reaches only the readers made afterwards, since each works on its own copy.
    std::vector<SubjectSpec> subjects;
    QStringList calls;
};

}
