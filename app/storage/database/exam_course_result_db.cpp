/*
 * Converts subject results to and from the JSON rows of ExamResultRows, which finds the active
 * learner and runs the SQL. The keys written by toJson have to be the column names, because the
 * insert looks its values up by them.
 */
#include "exam_course_result_db.h"

#include "exam_result_rows.h"
#include "model/json/json_fields.h"
#include "storage/database/row_records.h"

#include <qcoro/qcorotask.h>

namespace {

}

QCoro::Task<> ExamCourseResultDb::create(const ExamCourseResult &result) const
{
    // saveSubject answers false when the reference was already stored; that answer is dropped
    // here, so both cases look alike to the caller.
    auto task = ExamResultRows().saveSubject(result.toJson());
    co_await std::move(task);
}

QCoro::Task<std::optional<ExamCourseResult>> ExamCourseResultDb::fetchByReference(QString reference) const
{
    auto task = ExamResultRows().subjectByReference(reference);
    const std::optional<ExamResultRows::Row> row = co_await std::move(task);
    std::optional<ExamCourseResult> record;
    if (row)
        record = ExamCourseResult::fromSqliteDb(*row);
    co_return record;
}

QCoro::Task<std::vector<ExamCourseResult>> ExamCourseResultDb::fetchByExamReference(QString examReference) const
{
    // An exam reference without stored subjects gives an empty list, not an error.
    auto task = ExamResultRows().subjectsOfExam(examReference);
    const std::vector<ExamResultRows::Row> rows = co_await std::move(task);
    std::vector<ExamCourseResult> records = toRecords<ExamCourseResult>(rows, &ExamCourseResult::fromSqliteDb);
    co_return records;
}

QCoro::Task<std::vector<ExamCourseResult>> ExamCourseResultDb::fetchByCourseId(qint64 courseId, int limit) const
{
    auto task = ExamResultRows().subjectsOfCourse(courseId, limit);
    const std::vector<ExamResultRows::Row> rows = co_await std::move(task);
    std::vector<ExamCourseResult> records = toRecords<ExamCourseResult>(rows, &ExamCourseResult::fromSqliteDb);
    co_return records;
}
