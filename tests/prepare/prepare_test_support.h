#pragma once

// Fixtures of the exam-preparation tests: a package store in memory, a content reader over
// subjects, papers and questions made in the test, and small record builders.

#include "content/readers/file_reader.h"
#include "installed_readers.h"
#include "memory_package_stores.h"
#include "model/json/json_fields.h"
#include "model/packages/package.h"
#include "model/packages/package_stores.h"
#include "prepare/prepare_readers.h"

#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include <QString>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace preparetest {

using ::MemoryPackageStores;

// A package with exam contents of these ids, named "Exam <id>".
inline std::shared_ptr<Package> makePackage(std::vector<qint64> examContents, bool topicMapped = true,
                                            bool hasTheory = false)
{
    auto package = std::make_shared<Package>();
    package->id = 12;
    package->name = QStringLiteral("Sample");
    package->display_name = QStringLiteral("Sample");
    package->topic_mapped = topicMapped;
    package->has_theory = hasTheory;
    for (qint64 id : examContents) {
        ExamContent content;
        content.id = id;
        content.exam_name = QStringLiteral("Exam ") + QString::number(id);
        package->exam_contents.push_back(content);
    }
    return package;
}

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

// One paper of a subject with its questions (ids paperId * 1000 + 1, + 2, ...).
struct PaperFixture
{
    qint64 id = 0;
    QString session;
    int questions = 0;
    QString instructions;
};

struct SubjectFixture
{
    qint64 id = 0;
    QString code;
    std::vector<PaperFixture> papers;
};

// A reader of one exam content over subjects made in the test. Every call counts, so a test can
// tell whether the content was read at all; failNext makes the next listing fail.
class FakeReader final : public FileReader
{
public:
    FakeReader(qint64 examContentId, std::vector<SubjectFixture> subjects, int *reads = nullptr)
        : FileReader(examContentId)
        , _subjects(std::move(subjects))
        , _reads(reads)
    {
    }

    bool failListing = false;

    QCoro::Task<std::vector<Course>> listCourses() override
    {
        count();
        if (failListing)
            throw std::runtime_error("unreadable courses file");
        std::vector<Course> courses;
        for (const SubjectFixture &subject : _subjects)
            courses.push_back(courseOf(subject));
        co_return courses;
    }
    QCoro::Task<std::optional<Course>> getCourse(qint64 courseId) override
    {
        count();
        for (const SubjectFixture &subject : _subjects)
            if (subject.id == courseId)
                co_return courseOf(subject);
        co_return std::nullopt;
    }
    QCoro::Task<std::vector<CourseSession>> listCourseSessions(qint64 courseId) override
    {
        count();
        std::vector<CourseSession> papers;
        for (const SubjectFixture &subject : _subjects) {
            if (subject.id != courseId)
                continue;
            for (const PaperFixture &paper : subject.papers) {
                CourseSession session(paper.id, courseId, paper.session);
                session.questions_count = paper.questions;
                if (!paper.instructions.isEmpty()) {
                    session.instructions = std::vector<Instruction> { Instruction(
                        1, paper.questions, paper.instructions, courseId, paper.id) };
                }
                papers.push_back(session);
            }
        }
        co_return papers;
    }
    QCoro::Task<std::vector<Topic>> getTopics(qint64) override { co_return std::vector<Topic> {}; }
    QCoro::Task<std::vector<Question>> listQuestions(qint64 courseSessionId) override
    {
        count();
        // Like the real readers, the answer comes on a later turn of the event loop.
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        std::vector<Question> questions;
        for (const SubjectFixture &subject : _subjects)
            for (const PaperFixture &paper : subject.papers)
                if (paper.id == courseSessionId)
                    for (int i = 1; i <= paper.questions; ++i)
                        questions.push_back(paperQuestion(paper.id * 1000 + i, paper.id));
        co_return questions;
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
    static Course courseOf(const SubjectFixture &subject)
    {
        Course course(subject.id, subject.code);
        course.exam_content_id = 1;
        course.course_title = subject.code + QStringLiteral(" title");
        course.sessions_count = qint64(subject.papers.size());
        return course;
    }
    void count()
    {
        if (_reads)
            ++*_reads;
    }

    std::vector<SubjectFixture> _subjects;
    int *_reads;
};

// Installs readers over the given subjects for every exam content while it lives.
class ReaderFixture final : public PrepareReaders
{
public:
    explicit ReaderFixture(std::vector<SubjectFixture> subjects)
        : subjects(std::move(subjects))
    {
        setInstance(this);
    }
    ~ReaderFixture() override { setInstance(nullptr); }
    ReaderFixture(const ReaderFixture &) = delete;
    ReaderFixture &operator=(const ReaderFixture &) = delete;

    std::unique_ptr<FileReader> makeReader(qint64 examContentId) override
    {
        auto reader = std::make_unique<FakeReader>(examContentId, subjects, &reads);
        reader->failListing = failListing;
        return reader;
    }

    std::vector<SubjectFixture> subjects;
    int reads = 0;
    bool failListing = false;
};

}

#include "core/routes/router.h"
#include "app_root.h"
#include "await_task.h"
#include "qml_items.h"
#include "qml_view.h"
#include "storage/database/user_database.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QSqlDatabase>
#include <QTest>
#include <QVariantList>

#include <initializer_list>

namespace preparetest {

// The route argument of the page on top of the stack.
inline QVariant topArgument()
{
    QQuickItem *top = Router::instance().currentItem();
    return top ? top->property("routeArgument") : QVariant();
}

// The first object of that name in the view (findDeep), as T.
template <typename T>
T *objectInView(QmlView *view, const QString &name)
{
    return qobject_cast<T *>(findDeep(view->root(), name));
}

// The numbers as a list of variants, as count options come from a controller.
inline QVariantList intList(std::initializer_list<int> values)
{
    QVariantList out;
    for (int value : values)
        out << value;
    return out;
}

// Waits until the database has run every statement given to it so far (a page that caches a list
// without waiting leaves its write queued). Statements run one at a time in the order given, so an
// empty one given now ends after them.
inline void drainDatabase(UserDatabase &database)
{
    awaitTask(database.run([](QSqlDatabase &) {}));
}

}
