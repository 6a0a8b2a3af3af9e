/*
 * Reduces a scored exam to the strings the printed summary and the preview show. The two builders
 * read different lists: of() walks the exam's subjects and looks up a result for each, while
 * resultRows() walks the stored results alone. Both use the same whole percentages, and the logo
 * image passes through untouched.
 */
#include "exam_result_summary.h"

#include "model/exam/exam.h"
#include "model/exam/exam_result.h"

#include <QStringList>

#include <cmath>

namespace {

QString subjectTitle(const Course &course)
{
    // A title made up of blanks counts as missing, so it also falls back to the course code.
    const QString title = course.course_title.value_or(QString()).trimmed();
    return title.isEmpty() ? course.course_code : title;
}

// The subject result scoring attached to an exam subject (matched by course), if any.
const ExamCourseResult *resultOf(const Exam &exam, const ExamCourse &subject)
{
    if (!exam.examResult)
        return nullptr;
    for (const ExamCourseResult &r : exam.examResult->examCourseResults) {
        if (r.course_id == subject.course.id)
            return &r;
    }
    return nullptr;
}

}

ExamResultSummary ExamResultSummary::of(const Exam &exam, const QString &packageName, QImage logo)
{
    ExamResultSummary summary;
    // The total is the sum of the rows as printed.
    qint64 total = 0;
    QStringList titles;
    for (const ExamCourse &subject : exam.exam_courses) {
        titles << subjectTitle(subject.course);
        const ExamCourseResult *result = resultOf(exam, subject);
        // A subject without a stored result prints 0 and still raises the maximum: 66 and no
        // result give "66 / 200".
        const qint64 percent = result ? result->wholePercent() : 0;
        total += percent;
        summary.subjects.push_back({ subjectTitle(subject.course), QString::number(percent) });
    }
    summary.info = { exam.username, titles.join(QStringLiteral(", ")), QString::number(total) };
    summary.total = QString::number(total) + QStringLiteral(" / ")
        + QString::number(100 * static_cast<qint64>(exam.exam_courses.size()));
    summary.title = packageName + QStringLiteral(" Practice Result");
    summary.logo = std::move(logo);
    return summary;
}

std::vector<SummarySubject> ExamResultSummary::resultRows(const Exam &exam)
{
    std::vector<SummarySubject> rows;
    if (!exam.examResult)
        return rows;
    // A subject without a stored result gets no row here, unlike in of().
    for (const ExamCourseResult &r : exam.examResult->examCourseResults)
        rows.push_back({ r.title, QString::number(r.wholePercent()) });
    return rows;
}
