#pragma once

#include "model/content/course.h"

#include <qcoro/qcorofwd.h>

#include <optional>
#include <vector>

class ExamCourse;
class ExamCourseResult;
class FileReader;

// Rebuilds one subject of a saved result for review: its course, paper and questions, over the
// result's own activity map (so the stored answers show).
class LoadExamFromResult
{
public:
    explicit LoadExamFromResult(FileReader &reader);

    // Fails with a StateError when the reader does not list the subject, or when a question of
    // the result is no longer in its paper.
    QCoro::Task<ExamCourse> loadExamCourse(const ExamCourseResult &result);

private:
    QCoro::Task<Course> getCourse(qint64 courseId);

    FileReader &_reader;
    std::optional<std::vector<Course>> _courses;
};
