/*
 * Tests the subject list, then each subject's questions, then the time, and throws at the first
 * failure, so only one problem is reported.
 */
#include "exam_start_check.h"

#include "model/exam/exam.h"
#include "support/errors.h"

void ExamStartCheck::require(const Exam &exam)
{
    if (exam.exam_courses.empty())
        throw StateError(QStringLiteral("The exam has no subject. Choose at least one subject."));
    for (const ExamCourse &subject : exam.exam_courses) {
        if (!subject.questions || subject.questions->empty())
            throw StateError(QStringLiteral("%1 has no questions. Choose another paper or subject.")
                                 .arg(subject.course.course_code));
    }
    // 59 seconds are refused and 60 pass; an untimed exam's timeRemaining is ignored.
    if (exam.examProperty.useTimer && exam.timeRemaining < 60)
        throw StateError(QStringLiteral("A timed exam needs at least 1 minute."));
}
