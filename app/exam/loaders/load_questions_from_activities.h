#pragma once

#include "model/content/question.h"
#include "model/content/theory_question.h"
#include "model/exam/question_activity.h"

#include <qcoro/qcorofwd.h>

#include <map>
#include <vector>

class Course;
class FileReader;

// Rebuilds a subject's question list from its activity map, in the map's order, finding each
// question through its activity's paper. Each paper's file is read at most once per loader.
class LoadQuestionsFromActivities
{
public:
    // Fails with a StateError when a paper no longer holds a question of the map.
    QCoro::Task<std::vector<Question>> run(const ActivityMap &activities, const Course &course, FileReader &reader);
    // Skips questions that their paper no longer holds.
    QCoro::Task<std::vector<TheoryQuestion>> runForTheory(const ActivityMap &activities, const Course &course,
                                                          FileReader &reader);

private:
    std::map<qint64, std::vector<Question>> _questions;
    std::map<qint64, std::vector<TheoryQuestion>> _theoryQuestions;
};
