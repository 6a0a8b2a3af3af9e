#pragma once

#include <QtGlobal>

// "course-performance-page": the performance analysis of one exam content's subjects.
struct CoursePerformanceDto
{
    qint64 examContentId = 0;
};
