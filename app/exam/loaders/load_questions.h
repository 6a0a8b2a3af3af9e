#pragma once

#include "model/content/question.h"
#include "model/content/theory_question.h"

#include <qcoro/qcorofwd.h>

#include <vector>

class CourseSession;
class ExamCourse;
class FileReader;
class RandomSource;

// Fills freshly chosen subjects with the first questions of their papers, in file order.
class LoadQuestions
{
public:
    explicit LoadQuestions(FileReader &reader);

    // The paper's questions: the first n when 0 < n < their number, else all.
    QCoro::Task<std::vector<Question>> run(const CourseSession &session, qint64 count);
    QCoro::Task<std::vector<TheoryQuestion>> runTheory(const CourseSession &session, qint64 count);
    // Each subject in turn gets its questions and their number. A subject without a paper fails
    // the whole operation (subjects already filled keep their questions). The caller keeps the
    // subjects alive until the task ends.
    QCoro::Task<void> applyToExamCourses(std::vector<ExamCourse> &subjects);
    // The same for theory questions; a random subject's questions are shuffled after the cut.
    QCoro::Task<void> applyToTheoryExamCourses(std::vector<ExamCourse> &subjects, RandomSource &random);

private:
    FileReader &_reader;
};
