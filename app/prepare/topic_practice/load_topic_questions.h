#pragma once

#include "model/content/question.h"
#include "model/content/theory_question.h"
#include "model/content/topic.h"

#include <qcoro/qcorofwd.h>

#include <vector>

class FileReader;

// The installed questions of one topic, objective or theory: the papers in the order of their first
// appearance in the topic's identifiers (each paper read once), each paper's questions that the
// topic names in the paper's own order, at most the first `limit` (0 or less: all).
class LoadTopicQuestions
{
public:
    // The reader must outlive the calls.
    LoadTopicQuestions(FileReader &reader, Topic topic, qint64 limit);

    QCoro::Task<std::vector<Question>> getTopicQuestionsByCourse();
    QCoro::Task<std::vector<TheoryQuestion>> getTopicTheoryQuestionsByCourse();

private:
    FileReader &_reader;
    Topic _topic;
    qint64 _limit;
};
