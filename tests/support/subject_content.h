/*
 * Turns plain descriptions of subjects into the model objects that a FileReader hands out. The
 * content object is itself the shelf holding the descriptions, and each reader it makes keeps a
 * reference to that shelf and converts what is there afresh on every read. A change to subjects or
 * failListing therefore shows at the next read, and the calls of several readers land in one list
 * in the order they were made. The content has to outlive its readers and their unfinished reads.
 */
#pragma once

// A content package made in the test: subjects with papers of n questions (ids paper x 1000 + 1,
// + 2, ...) and topics that list some of those questions. Installed as the reader service Readers
// while it lives: FileReaderFactory (what FileReader::make gives) or PrepareReaders (what the
// preparation pages read). Every read is written down in calls ("listCourses", "getCourse 1",
// "listCourseSessions 1", "getTopics 1", "listQuestions 101", ...); failListing makes the subject
// listings fail. Like the real readers, questions come on a later turn of the event loop.
//     SubjectContent<> content({ { 1, "ENG", "Use of English", { { 101, 40 } }, {} } });
// Header only.

#include "empty_reader.h"
#include "content/readers/file_reader.h"
#include "model/json/json_fields.h"

#include <QStringList>
#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include <stdexcept>
#include <vector>

namespace subjecttest {

// Up to 1000 questions keep the ids of neighbouring papers apart: question 1001 of paper 101 would
// get 102001, the first id of paper 102.
struct PaperSpec
{
    qint64 id = 0;
    int questions = 0;
    QString session = QStringLiteral("2019");
    QString instructions; // one instruction over the whole paper, when given
};

// The pairs are taken as given: nothing checks that the paper holds such a question, so a topic
// can name ids that listQuestions does not return.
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
    QString title; // none when empty
    std::vector<PaperSpec> papers;
    std::vector<TopicSpec> topics;
};

// The id also serves as question_no and in the text: question 3 of paper 101 has the number 101003
// and reads "Question 101003".
inline Question paperQuestion(qint64 id, qint64 paperId, const char *answer = "A")
{
    return Question::fromJson(Json { { "id", id },
                                     { "course_session_id", paperId },
                                     { "question", "Question " + std::to_string(id) },
                                     { "question_no", id },
                                     { "option_a", "a" },
                                     { "option_b", "b" },
                                     { "option_c", "c" },
                                     { "option_d", "d" },
                                     { "answer", answer } });
}

// A topic over the questions first..last of one paper.
inline TopicSpec topicOver(qint64 id, const char *title, qint64 paperId, int first, int last)
{
    TopicSpec topic { id, QString::fromUtf8(title), {} };
    // Both ends count: 3 to 5 of paper 101 gives 101003, 101004 and 101005. With first above last
    // the topic stays empty.
    for (int n = first; n <= last; ++n)
        topic.questions.emplace_back(paperId * 1000 + n, paperId);
    return topic;
}

// What every reader of the content reads and writes down.
struct SubjectShelf
{
    std::vector<SubjectSpec> subjects;
    QStringList calls;
    bool failListing = false;
};

// The exam content id goes to the base class only and selects nothing here, so readers made for
// different ids see the same subjects.
class SubjectReader final : public EmptyReader
{
public:
    SubjectReader(qint64 examContentId, SubjectShelf &shelf)
        : EmptyReader(examContentId)
        , _shelf(shelf)
    {
    }

    // When listing() throws, the coroutine keeps the exception in its task, and the caller meets
    // it on awaiting the result, not at the call.
    QCoro::Task<std::vector<Course>> listCourses() override
    {
        listing(QStringLiteral("listCourses"));
        std::vector<Course> out;
        for (const SubjectSpec &subject : _shelf.subjects)
            out.push_back(courseOf(subject));
        co_return out;
    }
    QCoro::Task<std::vector<Course>> listCoursesWithTopicsAndSessions() override
    {
        listing(QStringLiteral("listCoursesWithTopicsAndSessions"));
        std::vector<Course> out;
        for (const SubjectSpec &subject : _shelf.subjects) {
            Course course = courseOf(subject);
            course.course_sessions = papersOf(subject);
            course.topics = topicsOf(subject);
            out.push_back(std::move(course));
        }
        co_return out;
    }
    // Does not look at failListing, so one subject can still be read while the listings fail. An
    // unknown id is written down too and gives nullopt.
    QCoro::Task<std::optional<Course>> getCourse(qint64 courseId) override
    {
        _shelf.calls << QStringLiteral("getCourse %1").arg(courseId);
        for (const SubjectSpec &subject : _shelf.subjects)
            if (subject.id == courseId)
                co_return courseOf(subject);
        co_return std::nullopt;
    }
    // An unknown subject gives the same empty list as a subject without papers.
    QCoro::Task<std::vector<CourseSession>> listCourseSessions(qint64 courseId) override
    {
        _shelf.calls << QStringLiteral("listCourseSessions %1").arg(courseId);
        for (const SubjectSpec &subject : _shelf.subjects)
            if (subject.id == courseId)
                co_return papersOf(subject);
        co_return std::vector<CourseSession> {};
    }
    QCoro::Task<std::vector<Topic>> getTopics(qint64 courseId) override
    {
        _shelf.calls << QStringLiteral("getTopics %1").arg(courseId);
        for (const SubjectSpec &subject : _shelf.subjects)
            if (subject.id == courseId)
                co_return topicsOf(subject);
        co_return std::vector<Topic> {};
    }
    QCoro::Task<std::vector<Question>> listQuestions(qint64 courseSessionId) override
    {
        _shelf.calls << QStringLiteral("listQuestions %1").arg(courseSessionId);
        // The call is already written down when the read suspends here. The shelf is searched only
        // after waking, so the reader and its content must still exist then.
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        std::vector<Question> out;
        // The search does not stop at the first match: a paper id used twice yields its questions
        // twice, with the same ids.
        for (const SubjectSpec &subject : _shelf.subjects)
            for (const PaperSpec &paper : subject.papers)
                if (paper.id == courseSessionId)
                    for (int n = 1; n <= paper.questions; ++n)
                        out.push_back(paperQuestion(paper.id * 1000 + n, paper.id));
        co_return out;
    }

private:
    static Course courseOf(const SubjectSpec &subject)
    {
        Course course(subject.id, subject.code);
        course.exam_content_id = 1;
        // Without a title the field keeps what the constructor gave it instead of being set to an
        // empty string.
        if (!subject.title.isEmpty())
            course.course_title = subject.title;
        course.sessions_count = qint64(subject.papers.size());
        return course;
    }
    static std::vector<CourseSession> papersOf(const SubjectSpec &subject)
    {
        std::vector<CourseSession> out;
        for (const PaperSpec &paper : subject.papers) {
            CourseSession session(paper.id, subject.id, paper.session);
            session.questions_count = paper.questions;
            // The first two arguments run from 1 to the count, 1 and 40 for a paper of 40; they
            // are not question ids such as 101001.
            if (!paper.instructions.isEmpty())
                session.instructions = std::vector<Instruction> { Instruction(1, paper.questions, paper.instructions,
                                                                              subject.id, paper.id) };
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
    void listing(const QString &call)
    {
        // Written down before the throw, so a failed listing still appears in calls.
        _shelf.calls << call;
        if (_shelf.failListing)
            throw std::runtime_error("unreadable courses file");
    }

    SubjectShelf &_shelf;
};

// Readers must offer a static setInstance and a virtual makeReader with the signature overridden
// below.
template <typename Readers = FileReaderFactory>
class SubjectContent final : public Readers, public SubjectShelf
{
public:
    explicit SubjectContent(std::vector<SubjectSpec> subjects)
        : SubjectShelf { std::move(subjects), {}, false }
    {
        // The shelf base is filled by now, so a reader made from here on finds the subjects.
        Readers::setInstance(this);
    }
    // Leaves no instance instead of bringing back an earlier one, so two contents over the same
    // Readers must not overlap: the end of either uninstalls whichever is in force.
    ~SubjectContent() override { Readers::setInstance(nullptr); }
    SubjectContent(const SubjectContent &) = delete;
    SubjectContent &operator=(const SubjectContent &) = delete;

    std::unique_ptr<FileReader> makeReader(qint64 examContentId) override
    {
        return std::make_unique<SubjectReader>(examContentId, *this);
    }
};

}
