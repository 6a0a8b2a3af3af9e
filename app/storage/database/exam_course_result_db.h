#pragma once

#include "model/exam/exam_course_result.h"

#include <QString>
#include <qcoro/qcorofwd.h>

#include <optional>
#include <vector>

// The subject results of the active learner (table exam_course_result). Keeps no state.
class ExamCourseResultDb
{
public:
    // Stores the subject result once per learner and reference (look-up and insert in one
    // transaction); created_at is the time of the save.
    QCoro::Task<void> create(const ExamCourseResult &result) const;
    QCoro::Task<std::optional<ExamCourseResult>> fetchByReference(QString reference) const;
    // In the order they were stored.
    QCoro::Task<std::vector<ExamCourseResult>> fetchByExamReference(QString examReference) const;
    // The learner's latest results of one subject, newest first.
    QCoro::Task<std::vector<ExamCourseResult>> fetchByCourseId(qint64 courseId, int limit = 20) const;
};
