/*
 * Serves exam contents that ship with the app, giving unpacked downloads precedence over the
 * built-in assets. Apart from the course list, which comes from the assets alone, the record calls
 * ask fileReaderArchive first and turn to the asset when it gives nothing. An absent file and an
 * empty list look alike at that point, so both lead to the asset, while a decoding error from the
 * unpacked file goes straight to the caller.
 */
#include "file_reader_json.h"

#include "content_files.h"
#include "support/asset_folder.h"

#include <qcoro/qcorotask.h>

FileReaderJson::FileReaderJson(qint64 examContentId)
    : FileReader(examContentId)
    , fileReaderArchive(examContentId)
{
}

std::optional<QString> FileReaderJson::loadFile(const QString &assetPath, bool decrypt)
{
    // Runs on the calling thread and bypasses the cache of parsed files, so each call reads the
    // file again.
    const std::optional<QByteArray> text = ContentFiles::load(AssetFolder::filePath(assetPath), decrypt);
    if (!text)
        return std::nullopt;
    return QString::fromUtf8(*text);
}

QString FileReaderJson::assetFile(const QString &relativePath) const
{
    // Puts in the slash itself, unlike the archive reader's filePath.
    return AssetFolder::filePath(contentDir + QLatin1Char('/') + relativePath);
}

QCoro::Task<std::vector<Course>> FileReaderJson::listCourses()
{
    // Does not ask the archive reader, whose list needs an active package, so this works without
    // one.
    return readList<Course>(assetFile(coursesFile(examContentId)), true);
}

QCoro::Task<std::optional<Course>> FileReaderJson::getCourse(qint64 courseId)
{
    // Three sources in order: the unpacked file, the built-in file of the subject, then its entry
    // in the built-in course list.
    std::optional<Course> course = co_await fileReaderArchive.getCourse(courseId);
    if (course)
        co_return course;
    const QString builtInFile = assetFile(courseFile(courseId));
    course = co_await readObject<Course>(builtInFile, true);
    if (course)
        co_return course;
    std::vector<Course> courses = co_await listCourses();
    for (Course &listed : courses) {
        if (listed.id == courseId)
            co_return std::move(listed);
    }
    co_return std::nullopt;
}

QCoro::Task<std::vector<CourseSession>> FileReaderJson::listCourseSessions(qint64 courseId)
{
    std::vector<CourseSession> sessions = co_await fileReaderArchive.listCourseSessions(courseId);
    // An unpacked sessions file holding [] or no text at all therefore gives the built-in
    // sessions.
    if (!sessions.empty())
        co_return sessions;
    const QString builtInFile = assetFile(sessionsFile(courseId));
    auto builtIn = co_await readList<CourseSession>(builtInFile, true, true);
    co_return builtIn;
}

QCoro::Task<std::vector<Topic>> FileReaderJson::getTopics(qint64 courseId)
{
    // Decided separately from the sessions, so one subject can combine unpacked topics with
    // built-in sessions.
    std::vector<Topic> topics = co_await fileReaderArchive.getTopics(courseId);
    if (!topics.empty())
        co_return topics;
    const QString builtInFile = assetFile(topicsFile(courseId));
    auto builtIn = co_await readList<Topic>(builtInFile, true);
    co_return builtIn;
}

QCoro::Task<std::vector<Question>> FileReaderJson::listQuestions(qint64 courseSessionId)
{
    std::vector<Question> questions = co_await fileReaderArchive.listQuestions(courseSessionId);
    // The choice is made for each paper: session 31 may come from the download and session 32 from
    // the assets.
    if (!questions.empty())
        co_return questions;
    const QString builtInFile = assetFile(questionsFile(courseSessionId));
    auto builtIn = co_await readList<Question>(builtInFile, true);
    co_return builtIn;
}

QCoro::Task<std::vector<TheoryQuestion>> FileReaderJson::listTheoryQuestions(qint64 courseSessionId)
{
    std::vector<TheoryQuestion> questions = co_await fileReaderArchive.listTheoryQuestions(courseSessionId);
    if (!questions.empty())
        co_return questions;
    const QString builtInFile = assetFile(theoryQuestionsFile(courseSessionId));
    auto builtIn = co_await readList<TheoryQuestion>(builtInFile, true);
    co_return builtIn;
}

QCoro::Task<std::vector<Classification>> FileReaderJson::listClasses()
{
    // The archive reader tries two names of its own, so up to three files are looked at.
    std::vector<Classification> classes = co_await fileReaderArchive.listClasses();
    if (!classes.empty())
        co_return classes;
    // Only the named file among the built-in assets.
    const QString builtInFile = assetFile(classesFile(examContentId));
    auto builtIn = co_await readList<Classification>(builtInFile, false);
    co_return builtIn;
}

QCoro::Task<std::vector<TopicClassification>> FileReaderJson::listTopicClasses(std::optional<qint64> classificationId)
{
    // These links are already filtered, so the test below concerns the wanted classification only:
    // if the unpacked file links just classification 1 and 2 is asked for, the built-in links of 2
    // are returned.
    std::vector<TopicClassification> links = co_await fileReaderArchive.listTopicClasses(classificationId);
    if (!links.empty())
        co_return links;
    const QString builtInFile = assetFile(topicClassesFile(examContentId));
    std::vector<TopicClassification> builtIn = co_await readList<TopicClassification>(builtInFile, false);
    // The asset list arrives unfiltered, so the same filter is applied to keep both sources alike.
    co_return filterTopicClasses(std::move(builtIn), classificationId);
}
