#pragma once

#include "question_activity.h"
#include "topic_result.h"

#include "model/content/course.h"
#include "model/content/course_session.h"

#include <QString>

#include <optional>

class ExamCourse;
class ExamResult;

// The outcome of one subject of a marked exam; one row of the table exam_course_result.
class ExamCourseResult
{
public:
    QString title; // course code, " ", and " - " + session with a paper
    qint64 course_id = 0;
    std::optional<qint64> course_session_id;
    qint64 score = 0; // correct answers
    qint64 num_of_questions = 0;
    qint64 visited = 0;
    qint64 attempted = 0;
    qint64 time_spent = 0;  // seconds
    QString exam_reference; // reference of the exam's result
    QString reference;      // this subject result's own reference
    std::optional<QString> created_at;
    IdMap<TopicResult> topic_results; // in the order the topics first occur
    // The subject's activity map: after marking the very object the live exam works on.
    SharedActivityMap question_activities = makeActivityMap();
    std::optional<Course> course; // filled in by the pages that show the result
    std::optional<CourseSession> courseSession;

    // Percentage of correct answers, rounded to the nearest 0.05.
    double scorePercent() const;
    // The percentage as shown wherever it is a whole number: halves away from zero (28.5 -> 29).
    qint64 wholePercent() const;

    // Marks one subject: it must hold its questions (StateError otherwise).
    static ExamCourseResult fromExamCourse(const ExamResult &examResult, const ExamCourse &examCourse);
    // A row of exam_course_result (column name -> value); topic_results and question_activities
    // hold JSON text. NULL or empty text there reads as an empty map (and is logged).
    static ExamCourseResult fromSqliteDb(const Json &row);
    static ExamCourseResult fromJson(const Json &json);
    Json toJson() const;
};
