/*
 * Answers the reader interface with database queries, so the file cache, deciphering and JSON
 * decoding of the other readers play no part. Besides the required lists it overrides the lookups
 * that the base class would build by loading and searching lists, and sends each to a matching
 * query. Ids that a query does not need are left unnamed and go unchecked.
 */
#include "file_reader_db.h"

#include "storage/assets_db/course_db.h"
#include "storage/assets_db/course_session_db.h"
#include "storage/assets_db/question_db.h"
#include "storage/assets_db/topic_db.h"

#include <qcoro/qcorotask.h>

// Each operation is one call of a data-access object of the built-in content database, made
// afresh for the call. A lookup by id of a row that does not exist fails there.

FileReaderDb::FileReaderDb(qint64 examContentId)
    : FileReader(examContentId)
{
}

QCoro::Task<std::vector<Course>> FileReaderDb::listCourses()
{
    // The temporary data-access object lives to the end of the full expression, so it outlasts the
    // suspension and is still there when the query resumes.
    std::vector<Course> courses = co_await CourseDb().listCourses(examContentId);
    co_return courses;
}

// One call replaces the base class's loop, which awaits two further lists for each subject.
QCoro::Task<std::vector<Course>> FileReaderDb::listCoursesWithTopicsAndSessions()
{
    std::vector<Course> courses = co_await CourseDb().listCoursesWithTopicsAndSessions(examContentId);
    co_return courses;
}

QCoro::Task<std::optional<Course>> FileReaderDb::getCourse(qint64 courseId)
{
    // find gives a plain Course, so the optional returned here holds a value; a missing row shows
    // as an error, not as no value.
    Course course = co_await CourseDb().find(courseId);
    co_return course;
}

QCoro::Task<std::vector<CourseSession>> FileReaderDb::listCourseSessions(qint64 courseId)
{
    std::vector<CourseSession> sessions = co_await CourseSessionDb().getCourseSessionsForCourseId(courseId);
    co_return sessions;
}

// The session id alone picks the row, so a session is found whichever subject the caller names.
QCoro::Task<std::optional<CourseSession>> FileReaderDb::getCourseSession(qint64, qint64 courseSessionId)
{
    CourseSession session = co_await CourseSessionDb().find(courseSessionId);
    co_return session;
}

QCoro::Task<qint64> FileReaderDb::getSumQuestionsCountForCourseId(qint64 courseId)
{
    // The sum comes from the data-access object, without loading the session records here.
    const qint64 sum = co_await CourseSessionDb().getSumQuestionsCountForCourseId(courseId);
    co_return sum;
}

QCoro::Task<std::vector<Topic>> FileReaderDb::getTopics(qint64 courseId)
{
    std::vector<Topic> topics = co_await TopicDb().getTopicsForCourseId(courseId);
    co_return topics;
}

QCoro::Task<std::optional<Topic>> FileReaderDb::getTopic(qint64, qint64 topicId)
{
    // Not wrapped in a try: a failed lookup reaches the caller, whereas the base version answers
    // with no value.
    Topic topic = co_await TopicDb().find(topicId);
    co_return topic;
}

QCoro::Task<std::vector<Question>> FileReaderDb::listQuestions(qint64 courseSessionId)
{
    std::vector<Question> questions = co_await QuestionDb().fetchQuestionsForCourseSessionId(courseSessionId);
    co_return questions;
}

QCoro::Task<std::optional<Question>> FileReaderDb::getQuestion(qint64, qint64 questionId)
{
    Question question = co_await QuestionDb().find(questionId);
    co_return question;
}

QCoro::Task<std::vector<Question>> FileReaderDb::getQuestionsForIds(qint64, std::vector<qint64> questionIds)
{
    // Repeats and order are passed on as given, unlike the base version, which reduces the ids to
    // a set. The subject id is ignored, so it does not narrow the result.
    const QList<qint64> ids(questionIds.begin(), questionIds.end());
    std::vector<Question> questions = co_await QuestionDb().getQuestionsForIds(ids);
    co_return questions;
}

QCoro::Task<std::vector<TheoryQuestion>> FileReaderDb::listTheoryQuestions(qint64 courseSessionId)
{
    std::vector<TheoryQuestion> questions =
        co_await QuestionDb().fetchTheoryQuestionsForCourseSessionId(courseSessionId);
    co_return questions;
}

QCoro::Task<std::vector<Classification>> FileReaderDb::listClasses()
{
    // co_return makes this a coroutine with an empty list as its result; a plain return of {}
    // would not build a finished task.
    co_return {};
}

QCoro::Task<std::vector<TopicClassification>> FileReaderDb::listTopicClasses(std::optional<qint64>)
{
    co_return {};
}
