#pragma once

#include "model/content/question.h"
#include "model/content/theory_question.h"
#include "model/content/topic.h"

#include <qcoro/qcorofwd.h>

#include <vector>

class FileReader;

// The installed questions of topics, objective or theory. For each topic: the papers in the order
// of their first appearance in the topic's identifiers, each paper's questions that the topic
// names in the paper's own order, at most the first `limit` (0 or less: all). Each paper is read
// once for all the topics of one call, however many of them name it.
class LoadTopicQuestions
{
public:
    // The reader must outlive the calls.
    LoadTopicQuestions(FileReader &reader, Topic topic, qint64 limit);
    LoadTopicQuestions(FileReader &reader, std::vector<Topic> topics, qint64 limit);

    // The questions of every topic, in the order of the topics.
    QCoro::Task<std::vector<std::vector<Question>>> questionsPerTopic();
    QCoro::Task<std::vector<std::vector<TheoryQuestion>>> theoryQuestionsPerTopic();

    // The questions of the first (or only) topic.
    QCoro::Task<std::vector<Question>> getTopicQuestionsByCourse();
    QCoro::Task<std::vector<TheoryQuestion>> getTopicTheoryQuestionsByCourse();

private:
    FileReader &_reader;
    std::vector<Topic> _topics;
    qint64 _limit;
};
