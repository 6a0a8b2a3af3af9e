#pragma once

#include "model/json/json_types.h"
#include "model/model.h"

#include <QString>

#include <optional>

class Course;
class CourseSession;
class ExamCourse;
class Question;

// A bookmarked question with what is needed to show and find it again (a row of
// bookmarked_question; the row's local_user_id and topic are not part of the record).
class BookmarkedQuestion : public Model
{
public:
    BookmarkedQuestion(QString course_code, qint64 course_id, qint64 course_session_id, qint64 exam_content_id,
                       QString question, qint64 question_id, qint64 question_no);

    std::optional<qint64> id;
    qint64 course_id;
    qint64 course_session_id;
    QString course_code;
    std::optional<QString> session;
    qint64 question_no;
    qint64 question_id;
    qint64 exam_content_id;
    QString question; // the question HTML as it was when bookmarked

    static BookmarkedQuestion fromJson(const Json &json);
    Json toJson() const;

    // An unsaved bookmark of one question of an exam subject: subject from the exam course's
    // course, session from its paper (none without a paper), the rest from the question.
    static BookmarkedQuestion fromExamCourse(qint64 exam_content_id, const ExamCourse &examCourse,
                                             const Question &question);
    static BookmarkedQuestion fromExamCourse(qint64 exam_content_id, const Course &course,
                                             const std::optional<CourseSession> &paper, const Question &question);
};
