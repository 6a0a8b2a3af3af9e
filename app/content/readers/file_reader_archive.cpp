/*
 * Reads unpacked subjects: the course list comes from the active package's records, the rest from
 * files in the exam content's folder. Calls that need one file build its path and hand back the
 * pool's task, while the two classification lists try a second file name when the first gives
 * none. Subject files are deciphered and classification files are read plain. FileReaderJson holds
 * one of these readers and asks it before its own assets.
 */
#include "file_reader_archive.h"

#include "content_files.h"
#include "content/files/file_handler.h"
#include "model/packages/course_status.h"
#include "model/packages/exam_content.h"
#include "model/packages/package.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>

FileReaderArchive::FileReaderArchive(qint64 examContentId)
    : FileReader(examContentId)
{
}

QString FileReaderArchive::filePath(const QString &relativePath) const
{
    // Adds no separator, so the join relies on the folder string ending with one.
    return FileHandler::getCourseContentDir(examContentId) + relativePath;
}

std::vector<TopicClassification> filterTopicClasses(std::vector<TopicClassification> links,
                                                    std::optional<qint64> classificationId)
{
    if (!classificationId)
        return links;
    // Keeps the order of the links: for classifications 1, 2, 1 and a wanted 1, the first and
    // third remain.
    std::vector<TopicClassification> kept;
    for (TopicClassification &link : links) {
        if (link.classification_id == *classificationId)
            kept.push_back(std::move(link));
    }
    return kept;
}

QCoro::Task<std::vector<Course>> FileReaderArchive::listCourses()
{
    // Holding the pointer keeps the package alive while its records are copied. Being in a
    // coroutine, the errors below reach the caller at its co_await.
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
    // The path is complete before the work goes to the pool, and the closure owns it, so the
    // worker does not touch this reader.
    return readObject<Course>(filePath(courseFile(courseId)), true);
}

QCoro::Task<std::vector<CourseSession>> FileReaderArchive::listCourseSessions(qint64 courseId)
{
    // The last argument makes an empty sessions file an empty list; the other lists hand empty
    // text to the JSON parser.
    return readList<CourseSession>(filePath(sessionsFile(courseId)), true, true);
}

QCoro::Task<std::vector<Topic>> FileReaderArchive::getTopics(qint64 courseId)
{
    return readList<Topic>(filePath(topicsFile(courseId)), true);
}

QCoro::Task<std::vector<Question>> FileReaderArchive::listQuestions(qint64 courseSessionId)
{
    return readList<Question>(filePath(questionsFile(courseSessionId)), true);
}

QCoro::Task<std::vector<TheoryQuestion>> FileReaderArchive::listTheoryQuestions(qint64 courseSessionId)
{
    return readList<TheoryQuestion>(filePath(theoryQuestionsFile(courseSessionId)), true);
}

QCoro::Task<std::vector<Classification>> FileReaderArchive::listClasses()
{
    const QString named = filePath(classesFile(examContentId));
    const QString unnamed = filePath(QStringLiteral("questions/classes.json"));
    // An absent file gives no value, which differs from an empty list: a named file holding []
    // ends the search with no classes, and one with malformed JSON throws instead of trying the
    // second name.
    std::optional<std::vector<Classification>> classes = co_await readListOrNone<Classification>(named, false);
    if (!classes)
        classes = co_await readListOrNone<Classification>(unnamed, false);
    co_return classes.value_or(std::vector<Classification>());
}

QCoro::Task<std::vector<TopicClassification>>
FileReaderArchive::listTopicClasses(std::optional<qint64> classificationId)
{
    const QString named = filePath(topicClassesFile(examContentId));
    const QString unnamed = filePath(QStringLiteral("questions/topic_classes.json"));
    std::optional<std::vector<TopicClassification>> links = co_await readListOrNone<TopicClassification>(named, false);
    if (!links)
        links = co_await readListOrNone<TopicClassification>(unnamed, false);
    // Filtering comes after the choice of file, so a named file without links of the wanted
    // classification gives an empty list and the second name is not tried.
    co_return filterTopicClasses(links.value_or(std::vector<TopicClassification>()), classificationId);
}
