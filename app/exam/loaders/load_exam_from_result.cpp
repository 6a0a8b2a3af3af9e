/*
 * Puts a saved subject back together in stages: the course from a list kept in the loader, the
 * paper if the result names one, then the questions from the activity map. The loader holds only a
 * reference to the reader, which must outlive it and its tasks.
 */
#include "load_exam_from_result.h"

#include "carry_paper_texts.h"
#include "load_questions_from_activities.h"

#include "content/readers/file_reader.h"
#include "model/exam/exam_course.h"
#include "model/exam/exam_course_result.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>

LoadExamFromResult::LoadExamFromResult(FileReader &reader)
    : _reader(reader)
{
}

QCoro::Task<Course> LoadExamFromResult::getCourse(qint64 courseId)
{
    // The list is read on the first call and then reused, so a loader does not notice subjects
    // installed afterwards.
    if (!_courses) {
        auto list = _reader.listCourses();
        _courses = co_await std::move(list);
    }
    for (const Course &course : *_courses)
        if (course.id == courseId)
            co_return course;
    throw StateError(QStringLiteral("Subject %1 is not installed.").arg(courseId));
}

QCoro::Task<ExamCourse> LoadExamFromResult::loadExamCourse(const ExamCourseResult &result)
{
    // Everything needed from the result is copied before the first wait, so the caller's object is
    // not read again once the coroutine has been suspended.
    const SharedActivityMap activities = result.question_activities;
    const qint64 courseId = result.course_id;
    const std::optional<qint64> sessionId = result.course_session_id;
    const qint64 count = result.num_of_questions;

    auto findCourse = getCourse(courseId);
    Course course = co_await std::move(findCourse);
    std::optional<CourseSession> paper;
    if (sessionId) {
        auto read = _reader.getCourseSession(courseId, *sessionId);
        paper = co_await std::move(read);
    }
    LoadQuestionsFromActivities questions;
    auto load = questions.run(*activities, course, _reader);
    std::vector<Question> list = co_await std::move(load);
    // Without a paper, whether none was named or none was found, the subject has no texts to show,
    // so the questions must carry their own.
    if (!paper)
        co_await carryPaperTexts(list, courseId, _reader);
    ExamCourse::Args args;
    args.questions = std::move(list);
    co_return ExamCourse(std::move(course), std::move(paper), count, activities, std::move(args));
}
