/*
 * Reads courses rows through AssetDbRows and turns them into Course records. The plain lookups are
 * one query each. The combined listing awaits the courses first, since their ids are the input of
 * the CourseSessionDb and TopicDb queries, and then joins the three results in memory.
 */
#include "course_db.h"

#include "asset_db_rows.h"
#include "course_session_db.h"
#include "topic_db.h"
#include "model/json/json_fields.h"

#include <qcoro/qcorotask.h>

namespace {
const QString coursesTable = QStringLiteral("courses");
}

QCoro::Task<Course> CourseDb::find(qint64 id) const
{
    auto task = AssetDbRows::findById(coursesTable, id);
    const AssetDbRows::Row row = co_await std::move(task);
    Course course = Course::fromJson(row);
    co_return course;
}

QCoro::Task<std::vector<Course>> CourseDb::listCourses(qint64 examContentId) const
{
    auto task = AssetDbRows::select(coursesTable, QStringLiteral("\"exam_content_id\" = ?"), { examContentId });
    const auto rows = co_await std::move(task);
    auto courses = toRecords<Course>(rows);
    co_return courses;
}

QCoro::Task<std::vector<Course>> CourseDb::listCoursesWithTopicsAndSessions(qint64 examContentId) const
{
    auto coursesTask = listCourses(examContentId);
    std::vector<Course> courses = co_await std::move(coursesTask);
    QList<qint64> ids;
    for (const Course &course : courses)
        ids << course.id;
    auto papersTask = CourseSessionDb().getSessionsForCourseIds(ids);
    const std::vector<CourseSession> papers = co_await std::move(papersTask);
    auto topicsTask = TopicDb().getTopicsForCourseIds(ids);
    const std::vector<Topic> topics = co_await std::move(topicsTask);
    for (Course &course : courses) {
        // Both optionals must hold a list before the loops below push into them through ->; a
        // course without matches keeps the empty one.
        course.course_sessions.emplace();
        course.topics.emplace();
        // Matching goes by course_id: with courses 1 and 2, a paper whose course_id is 2 is
        // skipped for the first and copied into the second.
        for (const CourseSession &paper : papers)
            if (paper.course_id == course.id)
                course.course_sessions->push_back(paper);
        for (const Topic &topic : topics)
            if (topic.course_id == course.id)
                course.topics->push_back(topic);
    }
    co_return courses;
}
