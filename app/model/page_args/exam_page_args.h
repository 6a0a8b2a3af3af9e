#pragma once

#include "model/exam/exam.h"

#include <memory>

// "/exam-page": the exam to run, prepared for start. The page and whoever opened it share it.
struct ExamPageDto
{
    std::shared_ptr<Exam> exam;
    // Read back from the pending copy: the copy is this exam's own.
    bool resumed = false;
};

// "/exam-course-preview-page": one subject of a result, question by question.
struct ExamCoursePreviewArgs
{
    ExamResult examResult;
    ExamCourseResult examCourseResult;
};

// "/subject-result-details-page": the details of one subject of a marked exam.
struct SubjectResultDetailArgs
{
    std::shared_ptr<Exam> exam;
    ExamCourse examCourse;
};
