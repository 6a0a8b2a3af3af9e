#include "file_reader_json.h"

#include "content_files.h"

#include "support/asset_folder.h"

FileReaderJson::FileReaderJson(qint64 examContentId)
    : FileReader(examContentId)
    , fileReaderArchive(examContentId)
{
}

std::optional<QString> FileReaderJson::loadFile(const QString &assetPath, bool decrypt)
{
    const std::optional<QByteArray> text = ContentFiles::load(AssetFolder::filePath(assetPath), decrypt);
    if (!text)
        return std::nullopt;
    return QString::fromUtf8(*text);
}

QString FileReaderJson::assetFile(const QString &relativePath) const
{
    return AssetFolder::filePath(contentDir + QLatin1Char('/') + relativePath);
}

QCoro::Task<std::vector<Course>> FileReaderJson::listCourses()
{
    co_return co_await runOffThread([path = assetFile(coursesFile(examContentId))] {
        return decodeListFile<Course>(path, true).value_or(std::vector<Course>());
    });
}

QCoro::Task<std::optional<Course>> FileReaderJson::getCourse(qint64 courseId)
{
    if (std::optional<Course> course = co_await fileReaderArchive.getCourse(courseId))
        co_return course;
    std::optional<Course> builtIn = co_await runOffThread([path = assetFile(courseFile(courseId))] {
        return decodeObjectFile<Course>(path, true);
    });
    if (builtIn)
        co_return builtIn;
    std::vector<Course> courses = co_await listCourses();
    for (Course &course : courses) {
        if (course.id == courseId)
            co_return std::move(course);
    }
    co_return std::nullopt;
}

QCoro::Task<std::vector<CourseSession>> FileReaderJson::listCourseSessions(qint64 courseId)
{
    std::vector<CourseSession> sessions = co_await fileReaderArchive.listCourseSessions(courseId);
    if (!sessions.empty())
        co_return sessions;
    co_return co_await runOffThread([path = assetFile(sessionsFile(courseId))] {
        return decodeListFile<CourseSession>(path, true, true).value_or(std::vector<CourseSession>());
    });
}

QCoro::Task<std::vector<Topic>> FileReaderJson::getTopics(qint64 courseId)
{
    std::vector<Topic> topics = co_await fileReaderArchive.getTopics(courseId);
    if (!topics.empty())
        co_return topics;
    co_return co_await runOffThread([path = assetFile(topicsFile(courseId))] {
        return decodeListFile<Topic>(path, true).value_or(std::vector<Topic>());
    });
}

QCoro::Task<std::vector<Question>> FileReaderJson::listQuestions(qint64 courseSessionId)
{
    std::vector<Question> questions = co_await fileReaderArchive.listQuestions(courseSessionId);
    if (!questions.empty())
        co_return questions;
    co_return co_await runOffThread([path = assetFile(questionsFile(courseSessionId))] {
        return decodeListFile<Question>(path, true).value_or(std::vector<Question>());
    });
}

QCoro::Task<std::vector<TheoryQuestion>> FileReaderJson::listTheoryQuestions(qint64 courseSessionId)
{
    std::vector<TheoryQuestion> questions = co_await fileReaderArchive.listTheoryQuestions(courseSessionId);
    if (!questions.empty())
        co_return questions;
    co_return co_await runOffThread([path = assetFile(theoryQuestionsFile(courseSessionId))] {
        return decodeListFile<TheoryQuestion>(path, true).value_or(std::vector<TheoryQuestion>());
    });
}

QCoro::Task<std::vector<Classification>> FileReaderJson::listClasses()
{
    std::vector<Classification> classes = co_await fileReaderArchive.listClasses();
    if (!classes.empty())
        co_return classes;
    // Only the named file among the built-in assets.
    co_return co_await runOffThread([path = assetFile(classesFile(examContentId))] {
        return decodeListFile<Classification>(path, false).value_or(std::vector<Classification>());
    });
}

QCoro::Task<std::vector<TopicClassification>> FileReaderJson::listTopicClasses(std::optional<qint64> classificationId)
{
    std::vector<TopicClassification> links = co_await fileReaderArchive.listTopicClasses(classificationId);
    if (!links.empty())
        co_return links;
    co_return co_await runOffThread([path = assetFile(topicClassesFile(examContentId)), classificationId] {
        return filterTopicClasses(decodeListFile<TopicClassification>(path, false).value_or(std::vector<TopicClassification>()),
                                  classificationId);
    });
}
