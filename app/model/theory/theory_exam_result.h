#pragma once

#include "model/exam/question_activity.h"

#include <QString>

#include <optional>

class TheoryExam;

// The stored outcome of a theory exam; one row of the table theory_exam_result. It shares its
// activity map with the exam it was made from, so marks written into the exam's activities are
// the marks it stores.
class TheoryExamResult
{
public:
    std::optional<qint64> id;
    std::optional<qint64> event_id;
    QString username;
    QString reference; // the exam's reference; the key of the stored row
    qint64 exam_content_id = 0;
    qint64 course_id = 0;
    QString course_code;
    std::optional<qint64> course_session_id;
    qint64 duration = 0;      // minutes
    qint64 time_spent = 0;    // seconds over all questions
    double score = 0;         // sum of the marks / 100
    double score_percent = 0; // score as a percentage of the number of questions
    qint64 num_of_questions = 0;
    bool is_evaluated = false; // the server's marks have been applied
    SharedActivityMap questionActivities = makeActivityMap();
    std::optional<QString> updated_at; // the stored row's created_at

    // Questions answered with more than spaces (QuestionActivity::hasWrittenAnswer).
    qint64 attempted_questions() const;

    static TheoryExamResult fromExam(const TheoryExam &exam);
    // A row of theory_exam_result (column name -> value, is_evaluated as a JSON boolean,
    // question_activities as JSON text, where "null" gives an empty map).
    static TheoryExamResult fromSqliteDb(const Json &row);
    Json toJson() const;
};
