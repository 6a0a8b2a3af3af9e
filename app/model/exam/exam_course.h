#pragma once

#include "question_activity.h"
#include "question_attempt_handler.h"

#include "model/model.h"
#include "model/content/course.h"
#include "model/content/course_session.h"
#include "model/content/question.h"
#include "model/content/theory_question.h"

#include <QString>

#include <optional>
#include <vector>

// The optional constructor arguments of ExamCourse.
struct ExamCourseArgs
{
    std::optional<qint64> id;
    std::optional<qint64> exam_id;
    std::optional<std::vector<Question>> questions;
    std::optional<std::vector<TheoryQuestion>> theoryQuestions;
    std::optional<std::vector<qint64>> topics;
    std::optional<QString> created_at;
};

// One subject of an exam: the course, the paper, the questions and the activity of every
// question. The activity map is held by std::shared_ptr and is the very object that the attempt
// handler, the lean copy saved for resumption (cloneForSave) and the subject result work on.
// Copying an ExamCourse shares that map too.
class ExamCourse : public Model
{
public:
    using Args = ExamCourseArgs;

    ExamCourse(Course course, std::optional<CourseSession> course_session, qint64 num_of_questions,
               SharedActivityMap questionActivities, Args args = {});
    // The same with a fresh, empty activity map when none is given.
    static ExamCourse required(qint64 num_of_questions, Course course,
                               std::optional<CourseSession> course_session = std::nullopt,
                               SharedActivityMap questionActivities = nullptr);

    std::optional<qint64> id;
    std::optional<qint64> exam_id;
    Course course;
    std::optional<CourseSession> course_session;
    std::optional<std::vector<Question>> questions;
    std::optional<std::vector<TheoryQuestion>> theoryQuestions;
    std::optional<std::vector<qint64>> topics;
    bool isRandom = false;
    SharedActivityMap questionActivities;
    QuestionAttemptHandler questionAttemptHandler;
    qint64 num_of_questions = 0;

    // Gives every question without an activity a blank one (existing entries stay as they are)
    // and, when fewer questions were loaded than asked for, takes the loaded number as
    // num_of_questions. Without questions it does nothing.
    void prepareActivities();

    // The lean copy saved while a timed exam runs: no question lists, reduced course and paper,
    // the same activity map object.
    ExamCourse cloneForSave() const;

    static ExamCourse fromJson(const Json &json);
    Json toJson() const;
};
