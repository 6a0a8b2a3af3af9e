/*
 * Chooses the reader for an exam content and supplies the lookups that can be built from plain
 * lists. make goes through the installed factory, which asks getDomain for the kind; forMain first
 * takes the front exam content of the active package. The default lookups load a whole list
 * through the virtual list calls and then search, sum or filter it, so a subclass gets them by
 * supplying the lists and may override them with direct queries. The path helpers give names
 * relative to a content folder, and the subclass adds its own root.
 */
#include "file_reader.h"

#include "file_reader_archive.h"
#include "file_reader_db.h"
#include "file_reader_json.h"
#include "core/state/app_state.h"
#include "model/packages/package.h"
#include "support/errors.h"

#include <QDir>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <unordered_set>

FileReader::FileReader(qint64 examContentId)
    : examContentId(examContentId)
{
}

// Id 5 gives json and id 6 gives archive. No id gives db, so the factory's db case is not reached
// through this function.
FileDomain FileReader::getDomain(qint64 examContentId)
{
    return examContentId == 1 || examContentId == 5 ? FileDomain::json : FileDomain::archive;
}

std::unique_ptr<FileReader> FileReader::make(qint64 examContentId)
{
    return FileReaderFactory::instance().makeReader(examContentId);
}

std::shared_ptr<Package> FileReader::activePackage()
{
    return ActivePackageSource::instance().package();
}

FileReaderFactory &FileReaderFactory::processDefault()
{
    // Built on the first call, and the language makes that initialisation thread-safe.
    static FileReaderFactory factory;
    return factory;
}

std::unique_ptr<FileReader> FileReaderFactory::makeReader(qint64 examContentId)
{
    switch (FileReader::getDomain(examContentId)) {
    case FileDomain::db:
        return std::make_unique<FileReaderDb>(examContentId);
    case FileDomain::json:
        return std::make_unique<FileReaderJson>(examContentId);
    case FileDomain::archive:
        // Leaves the switch for the archive return below it, so a value outside the listed cases
        // would still get a reader.
        break;
    }
    return std::make_unique<FileReaderArchive>(examContentId);
}

ActivePackageSource &ActivePackageSource::processDefault()
{
    static ActivePackageSource source;
    return source;
}

std::shared_ptr<Package> ActivePackageSource::package() const
{
    const AppState *state = AppState::installed();
    // The shared pointer lets a caller go on using its package even if the state moves to another
    // one.
    return state ? state->package : nullptr;
}

std::unique_ptr<FileReader> FileReader::forMain()
{
    const std::shared_ptr<Package> package = activePackage();
    if (!package)
        throw StateError(QStringLiteral("No package is active."));
    // Must come before front(), which is undefined on an empty list.
    if (package->exam_contents.empty())
        throw StateError(QStringLiteral("The active package has no exam content."));
    return make(package->exam_contents.front().id);
}

QCoro::Task<std::vector<Course>> FileReader::listCoursesWithTopicsAndSessions()
{
    std::vector<Course> courses = co_await listCourses();
    // Subjects are filled one after another: three subjects take seven awaits, one for the list
    // and two for each. A decoding error in one of them ends the whole call, and no partial list
    // is returned.
    for (Course &course : courses) {
        course.course_sessions = co_await listCourseSessions(course.id);
        course.topics = co_await getTopics(course.id);
    }
    co_return courses;
}

QCoro::Task<std::optional<CourseSession>> FileReader::getCourseSession(qint64 courseId, qint64 courseSessionId)
{
    std::vector<CourseSession> sessions = co_await listCourseSessions(courseId);
    // The first match wins. The list is local to this call, so the record can be moved out of it.
    for (CourseSession &session : sessions) {
        if (session.id == courseSessionId)
            co_return std::move(session);
    }
    co_return std::nullopt;
}

QCoro::Task<qint64> FileReader::getSumQuestionsCountForCourseId(qint64 courseId)
{
    const std::vector<CourseSession> sessions = co_await listCourseSessions(courseId);
    // Adds up the counts recorded in the sessions, without opening the question files. Sessions
    // with 40 and 25 give 65, and a subject without sessions gives 0.
    qint64 sum = 0;
    for (const CourseSession &session : sessions)
        sum += session.questions_count;
    co_return sum;
}

QCoro::Task<std::optional<Topic>> FileReader::getTopic(qint64 courseId, qint64 topicId)
{
    std::vector<Topic> topics;
    // Covers only the loading, so here an error reads as a missing topic, while getTopicTitlesMap
    // lets the same error reach its caller.
    try {
        topics = co_await getTopics(courseId);
    } catch (const std::exception &) {
        co_return std::nullopt; // a topic of an unreadable topics file is simply not there
    }
    for (Topic &topic : topics) {
        if (topic.id == topicId)
            co_return std::move(topic);
    }
    co_return std::nullopt;
}

QCoro::Task<QMap<QString, QString>> FileReader::getTopicTitlesMap(qint64 courseId)
{
    const std::vector<Topic> topics = co_await getTopics(courseId);
    QMap<QString, QString> titles;
    // The keys are strings, so iterating the map goes in text order: "10" comes before "9".
    for (const Topic &topic : topics)
        titles.insert(QString::number(topic.id), topic.title);
    co_return titles;
}

QCoro::Task<std::optional<Question>> FileReader::getQuestion(qint64 courseSessionId, qint64 questionId)
{
    std::vector<Question> questions;
    // As in getTopic, a failed load and an unknown id look the same to the caller.
    try {
        questions = co_await listQuestions(courseSessionId);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
    for (Question &question : questions) {
        if (question.id == questionId)
            co_return std::move(question);
    }
    co_return std::nullopt;
}

QCoro::Task<std::vector<Question>> FileReader::getQuestionsForIds(qint64 courseId, std::vector<qint64> questionIds)
{
    // The set drops repeats and the order of the request: ids 7, 7, 3 become two entries, and each
    // question is tested with one hash lookup.
    const std::unordered_set<qint64> wanted(questionIds.begin(), questionIds.end());
    const std::vector<CourseSession> sessions = co_await listCourseSessions(courseId);
    std::vector<Question> found;
    for (const CourseSession &session : sessions) {
        // Papers are loaded in turn to the end, even once the wanted ids have been found, so the
        // cost follows the size of the subject and not the number of ids. A question id that
        // occurs in two papers is returned from both.
        std::vector<Question> questions = co_await listQuestions(session.id);
        for (Question &question : questions) {
            if (wanted.count(question.id))
                found.push_back(std::move(question));
        }
    }
    co_return found;
}

QString FileReader::courseFile(qint64 courseId)
{
    return QStringLiteral("questions/course_%1.json").arg(courseId);
}

QString FileReader::formulasFile(qint64 courseId)
{
    return QStringLiteral("questions/course_%1_formulas.json").arg(courseId);
}

QStringList FileReader::formulasFilesIn(const QString &contentFolder)
{
    // Stays empty when the folder is missing, since entryList then finds nothing. The pattern
    // takes course_12_formulas.json but not course_12.json, and sorting by name puts course_10
    // before course_2.
    QStringList files;
    const QDir questions(contentFolder + QStringLiteral("/questions"));
    for (const QString &name :
         questions.entryList({ QStringLiteral("course_*_formulas.json") }, QDir::Files, QDir::Name))
        files << questions.filePath(name);
    return files;
}

QString FileReader::sessionsFile(qint64 courseId)
{
    return QStringLiteral("questions/course_%1_sessions.json").arg(courseId);
}

QString FileReader::topicsFile(qint64 courseId)
{
    return QStringLiteral("questions/course_%1_topics.json").arg(courseId);
}

// Keyed by the session's id, not the subject's: session 31 gives
// questions/course_session_31_questions.json.
QString FileReader::questionsFile(qint64 courseSessionId)
{
    return QStringLiteral("questions/course_session_%1_questions.json").arg(courseSessionId);
}

QString FileReader::theoryQuestionsFile(qint64 courseSessionId)
{
    return QStringLiteral("questions/course_session_%1_theory_questions.json").arg(courseSessionId);
}

QString FileReader::classesFile(qint64 examContentId)
{
    return QStringLiteral("questions/classes_%1.json").arg(examContentId);
}

QString FileReader::topicClassesFile(qint64 examContentId)
{
    return QStringLiteral("questions/topic_classes_%1.json").arg(examContentId);
}

QString FileReader::coursesFile(qint64 examContentId)
{
    return QStringLiteral("questions/courses_%1.json").arg(examContentId);
}
