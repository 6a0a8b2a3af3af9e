/*
 * Gives code that works on a TheoryContentSource, such as TheoryExam::fromExamResult, its courses,
 * sessions and questions as awaitable tasks; it holds no state, and the exam content id comes with
 * each call.
 */
#pragma once

#include "model/theory/theory_content_source.h"

// The content of stored theory results, read through the exam content's reader (FileReader::make).
class TheoryReaderContent final : public TheoryContentSource
{
public:
    QCoro::Task<std::optional<Course>> getCourse(qint64 examContentId, qint64 courseId) override;
    QCoro::Task<std::optional<CourseSession>> getCourseSession(qint64 examContentId, qint64 courseId,
                                                               qint64 courseSessionId) override;
    QCoro::Task<std::vector<TheoryQuestion>> loadTheoryQuestions(qint64 examContentId, SharedActivityMap activities,
                                                                 Course course) override;
};
