/*
 * Builds bookmarks from two sources: a stored or received JSON record, or a question together with
 * its subject and paper. Both ways go through the constructor, which takes the fields a bookmark
 * must have, and then fill in the optional ones. The course, paper and question values are copied,
 * so a bookmark does not depend on those objects afterwards.
 */
#include "bookmarked_question.h"

#include "model/content/course.h"
#include "model/content/course_session.h"
#include "model/content/question.h"
#include "model/exam/exam_course.h"
#include "model/json/json_fields.h"

// The parameters are ordered differently from the fields, and several neighbours are both qint64,
// so two swapped ids would still compile. Check the order at the call, not against the class.
BookmarkedQuestion::BookmarkedQuestion(QString course_code, qint64 course_id, qint64 course_session_id,
                                       qint64 exam_content_id, QString question, qint64 question_id, qint64 question_no)
    : course_id(course_id)
    , course_session_id(course_session_id)
    , course_code(std::move(course_code))
    , question_no(question_no)
    , question_id(question_id)
    , exam_content_id(exam_content_id)
    , question(std::move(question))
{
}

BookmarkedQuestion BookmarkedQuestion::fromJson(const Json &json)
{
    // The seven constructor arguments are required; a newly made bookmark has neither id nor
    // created_at, so these are optional.
    const JsonReader r(json, QStringLiteral("BookmarkedQuestion"));
    BookmarkedQuestion b(r.required<QString>("course_code"), r.required<qint64>("course_id"),
                         r.required<qint64>("course_session_id"), r.required<qint64>("exam_content_id"),
                         r.required<QString>("question"), r.required<qint64>("question_id"),
                         r.required<qint64>("question_no"));
    b.created_at = r.optional<QString>("created_at");
    b.id = r.optional<qint64>("id");
    b.session = r.optional<QString>("session");
    return b;
}

Json BookmarkedQuestion::toJson() const
{
    return JsonWriter()
        .put("created_at", created_at)
        .put("id", id)
        .put("course_id", course_id)
        .put("course_session_id", course_session_id)
        .put("course_code", course_code)
        .put("session", session)
        .put("question_no", question_no)
        .put("question_id", question_id)
        .put("exam_content_id", exam_content_id)
        .put("question", question)
        .take();
}

BookmarkedQuestion BookmarkedQuestion::fromExamCourse(qint64 exam_content_id, const ExamCourse &examCourse,
                                                      const Question &question)
{
    // Takes the exam course apart and leaves the work to the other overload, so the mapping exists
    // once.
    return fromExamCourse(exam_content_id, examCourse.course, examCourse.course_session, question);
}

BookmarkedQuestion BookmarkedQuestion::fromExamCourse(qint64 exam_content_id, const Course &course,
                                                      const std::optional<CourseSession> &paper,
                                                      const Question &question)
{
    // The paper's id comes from the question, not from paper, so it is set even when no paper is
    // given.
    BookmarkedQuestion b(course.course_code, course.id, question.course_session_id, exam_content_id, question.question,
                         question.id, question.question_no);
    // Without a paper, session stays nullopt, while the rest of the bookmark is complete.
    if (paper)
        b.session = paper->session;
    return b;
}
