#pragma once

#include "model/content/course.h"
#include "model/content/question.h"
#include "model/practice/question_attempt.h"

#include <qcoro/qcorofwd.h>

#include <vector>

class FileReader;

// The questions of a learner's recorded attempts of one subject, for a retake.
class LoadQuestionsFromAttempts
{
public:
    LoadQuestionsFromAttempts(std::vector<QuestionAttempt> attempts, Course course, FileReader &reader);

    // The questions of the first n attempts (all when n is 0 or not smaller than their number),
    // in the reader's paper and file order, each question once, with its paper's passages.
    QCoro::Task<std::vector<Question>> run(qint64 count);

private:
    std::vector<QuestionAttempt> _attempts;
    Course _course;
    FileReader &_reader;
};
