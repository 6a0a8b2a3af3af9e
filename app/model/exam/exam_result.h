#pragma once

#include "exam_course_result.h"

#include <QString>

#include <optional>
#include <vector>

class Exam;
class ExamCourse;

// The optional constructor arguments of ExamResult.
struct ExamResultArgs
{
    std::optional<qint64> id;
    qint64 score = 0;
    qint64 num_of_questions = 0;
    double score_percent = 0;
    qint64 is_uploaded = 0;
    std::optional<QString> uploaded_at;
    std::optional<QString> created_at;
};

// The outcome of one marked exam; one row of the table exam_result, its subjects one row each of
// exam_course_result.
class ExamResult
{
public:
    using Args = ExamResultArgs;

    ExamResult(qint64 duration, std::optional<qint64> event_id, qint64 exam_content_id, std::optional<QString> exam_no,
               QString exam_type, QString mode, qint64 num_of_courses, QString reference, bool show_result,
               QString username, Args args = {});

    std::optional<qint64> id;
    qint64 duration = 0; // minutes
    QString username;
    std::optional<qint64> event_id;
    QString reference;
    std::optional<QString> exam_no;
    QString mode;
    qint64 exam_content_id = 0;
    QString exam_type;
    qint64 num_of_courses = 0;
    qint64 is_uploaded = 0; // 1 once the main server accepted the result
    std::optional<QString> uploaded_at;
    bool show_result = true;
    std::optional<QString> created_at;
    qint64 score = 0; // correct answers over all subjects
    qint64 num_of_questions = 0;
    // Sum of the subjects' rounded percentages, rounded again: k subjects score out of k x 100.
    double score_percent = 0;
    std::vector<ExamCourseResult> examCourseResults;

    // The result of an exam. With withTotals every subject is marked afresh (scores start from
    // 0); callers that bring their own totals pass false.
    static ExamResult fromExam(const Exam &exam, bool withTotals = true);

    // The overall score as a whole number, out of 100 per subject: the sum of the subjects' whole
    // percentages, so that a total always adds up its rows; without subject rows (a stored row
    // read alone) score_percent with the same rounding.
    qint64 wholeScore() const;
    // A row of exam_result (column name -> value, flags as JSON booleans); no subject results.
    static ExamResult fromSqliteDb(const Json &row);
    // The same row through any reader with JsonReader's calls (its JSON, or the stored row itself).
    template <typename Reader>
    static ExamResult fromFields(const Reader &r)
    {
        Args args;
        args.id = r.template optional<qint64>("id");
        args.score = r.template required<qint64>("score");
        args.num_of_questions = r.template value<qint64>("num_of_questions", 0);
        args.score_percent = r.template required<double>("score_percent");
        args.is_uploaded = r.template value<qint64>("is_uploaded", 0);
        args.uploaded_at = r.template optional<QString>("uploaded_at");
        args.created_at = r.template optional<QString>("created_at");
        return ExamResult(r.template required<qint64>("duration"), r.template optional<qint64>("event_id"),
                          r.template required<qint64>("exam_content_id"), r.template optional<QString>("exam_no"),
                          r.template required<QString>("exam_type"), r.template required<QString>("mode"),
                          r.template required<qint64>("num_of_courses"), r.template required<QString>("reference"),
                          r.template value<bool>("show_result", true), r.template required<QString>("username"),
                          std::move(args));
    }
    static ExamResult fromJson(const Json &json);
    Json toJson() const;

private:
    void calculateTotals(const std::vector<ExamCourse> &subjects);
};
