#include "file_reader_archive.h"

#include "content_files.h"

#include "content/files/file_handler.h"
#include "model/packages/course_status.h"
#include "model/packages/exam_content.h"
#include "model/packages/package.h"
#include "support/errors.h"

FileReaderArchive::FileReaderArchive(qint64 examContentId)
    : FileReader(examContentId)
{
}

QString FileReaderArchive::filePath(const QString &relativePath) const
{
    return FileHandler::getCourseContentDir(examContentId) + relativePath;
}

std::vector<TopicClassification> filterTopicClasses(std::vector<TopicClassification> links, std::optional<qint64> classificationId)
{
    if (!classificationId)
        return links;
    std::vector<TopicClassification> kept;
    for (TopicClassification &link : links) {
        if (link.classification_id == *classificationId)
            kept.push_back(std::move(link));
    }
    return kept;
}

QCoro::Task<std::vector<Course>> FileReaderArchive::listCourses()
{
    const std::shared_ptr<Package> package = activePackage();
    if (!package)
        throw StateError(QStringLiteral("No package is active."));
    const std::optional<ExamContent> examContent = package->getExamContent(examContentId);
    if (!examContent)
        throw StateError(QStringLiteral("The active package has no exam content %1.").arg(examContentId));
    std::vector<Course> courses;
    for (const CourseStatus &status : examContent->courses) {
        if (status.downloaded)
            courses.push_back(courseFromCourseStatus(status));
    }
    co_return courses;
}

QCoro::Task<std::optional<Course>> FileReaderArchive::getCourse(qint64 courseId)
{
    co_return co_await runOffThread([path = filePath(courseFile(courseId))] { return decodeObjectFile<Course>(path, true); });
}

QCoro::Task<std::vector<CourseSession>> FileReaderArchive::listCourseSessions(qint64 courseId)
{
    co_return co_await runOffThread([path = filePath(sessionsFile(courseId))] {
        return decodeListFile<CourseSession>(path, true, true).value_or(std::vector<CourseSession>());
    });
}

QCoro::Task<std::vector<Topic>> FileReaderArchive::getTopics(qint64 courseId)
{
    co_return co_await runOffThread([path = filePath(topicsFile(courseId))] {
        return decodeListFile<Topic>(path, true).value_or(std::vector<Topic>());
    });
}

QCoro::Task<std::vector<Question>> FileReaderArchive::listQuestions(qint64 courseSessionId)
{
    co_return co_await runOffThread([path = filePath(questionsFile(courseSessionId))] {
        return decodeListFile<Question>(path, true).value_or(std::vector<Question>());
    });
}

QCoro::Task<std::vector<TheoryQuestion>> FileReaderArchive::listTheoryQuestions(qint64 courseSessionId)
{
    co_return co_await runOffThread([path = filePath(theoryQuestionsFile(courseSessionId))] {
        return decodeListFile<TheoryQuestion>(path, true).value_or(std::vector<TheoryQuestion>());
    });
}

QCoro::Task<std::vector<Classification>> FileReaderArchive::listClasses()
{
    co_return co_await runOffThread([named = filePath(classesFile(examContentId)),
                                     plain = filePath(QStringLiteral("questions/classes.json"))] {
        if (auto classes = decodeListFile<Classification>(named, false))
            return std::move(*classes);
        return decodeListFile<Classification>(plain, false).value_or(std::vector<Classification>());
    });
}

QCoro::Task<std::vector<TopicClassification>> FileReaderArchive::listTopicClasses(std::optional<qint64> classificationId)
{
    co_return co_await runOffThread([named = filePath(topicClassesFile(examContentId)),
                                     plain = filePath(QStringLiteral("questions/topic_classes.json")), classificationId] {
        auto links = decodeListFile<TopicClassification>(named, false);
        if (!links)
            links = decodeListFile<TopicClassification>(plain, false);
        return filterTopicClasses(links.value_or(std::vector<TopicClassification>()), classificationId);
    });
}
