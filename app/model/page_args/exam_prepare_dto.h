#pragma once

#include "prepare_exam_options.h"

#include "model/exam/exam_course.h"

#include <QString>

#include <optional>
#include <vector>

// The argument of the exam preparation pages: the chosen subjects and the exam options.
class ExamPrepareDto
{
public:
    // The options start at 120 minutes, mode "exam", no shuffle and the given candidate name
    // ("User" when it is empty).
    ExamPrepareDto(qint64 exam_content_id, std::vector<ExamCourse> examCourses, QString username,
                   std::optional<QString> reference = std::nullopt);

    qint64 exam_content_id = 0;
    std::vector<ExamCourse> examCourses;
    QString username;
    std::optional<QString> reference; // the reference the exam takes instead of a new one
    // A linked exam's reference on the main server. Each attempt is stored under its own local
    // reference (this one, "-" and a generated suffix), so every attempt is kept; this one travels
    // with the exam as its exam_no and is what its uploads send as "reference".
    std::optional<QString> serverReference;
    PrepareExamOptions controller;
};
