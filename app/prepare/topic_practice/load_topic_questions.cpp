/*
 * Collects the questions of one or more topics by reading the papers that the topics' identifiers
 * point to. Objective and theory questions run through the same template, which differs only in
 * the identifiers given and the reader call used. The result has one list per topic, in topic
 * order, and a topic that names nothing gets an empty list. The loader keeps just a way to reach
 * the reader, which must stay alive until the task has finished.
 */
#include "load_topic_questions.h"

#include "content/readers/file_reader.h"

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// One walk for both kinds: readPaper reads a paper's questions of the kind. The papers read are
// kept for the whole call, so a paper that several topics name is read and decoded once; a topic
// that has its `limit` reads no further paper.
template <typename Q, typename ReadPaper>
QCoro::Task<std::vector<std::vector<Q>>> gatherTopicsPapers(std::vector<std::vector<QuestionIdentifier>> topics,
                                                            qint64 limit, ReadPaper readPaper)
{
    // The last topic that names each question takes it over; earlier ones copy it.
    std::unordered_map<qint64, std::size_t> lastTopic;
    // Later topics overwrite earlier ones. If topic 0 names questions 1 and 2 and topic 1 names
    // question 2, then question 1 maps to 0 and question 2 to 1: topic 0 moves 1 and copies 2, and
    // topic 1 moves 2.
    for (std::size_t t = 0; t < topics.size(); ++t)
        for (const QuestionIdentifier &identifier : topics[t])
            lastTopic[identifier.id] = t;
    std::unordered_map<qint64, std::vector<Q>> papers;
    std::vector<std::vector<Q>> perTopic;
    perTopic.reserve(topics.size());
    for (std::size_t t = 0; t < topics.size(); ++t) {
        const std::vector<QuestionIdentifier> &identifiers = topics[t];
        // A paper also holds questions of other topics, so the ids are put in a set for a quick
        // test of each question read.
        std::unordered_set<qint64> named;
        for (const QuestionIdentifier &identifier : identifiers)
            named.insert(identifier.id);
        std::vector<qint64> papersTaken;
        std::vector<Q> gathered;
        // A limit of zero or less means no limit.
        const auto full = [&] { return limit > 0 && gathered.size() >= std::size_t(limit); };
        for (const QuestionIdentifier &identifier : identifiers) {
            // The first `limit` come from the papers first named: later papers are not read.
            if (full())
                break;
            const qint64 paperId = identifier.course_session_id;
            // Several identifiers usually share a paper. Taking it once per topic keeps its
            // questions from being gathered twice, and from being read again after they were moved
            // out.
            if (std::find(papersTaken.begin(), papersTaken.end(), paperId) != papersTaken.end())
                continue;
            papersTaken.push_back(paperId);
            auto paper = papers.find(paperId);
            // The reader is asked only for a paper that no earlier topic has fetched.
            if (paper == papers.end())
                paper = papers.emplace(paperId, co_await readPaper(paperId)).first;
            // Questions come in the order of the paper, not of the identifiers. With a limit of 5,
            // a paper that supplies 3 leaves room for 2 from the next one.
            for (Q &question : paper->second) {
                if (full())
                    break;
                if (!named.count(question.id))
                    continue;
                // Moving is allowed only for the last topic that names the question, since no
                // later topic will pick the emptied entry. Moving any sooner would give a later
                // topic a question without its content.
                if (lastTopic[question.id] == t)
                    gathered.push_back(std::move(question));
                else
                    gathered.push_back(question);
            }
        }
        perTopic.push_back(std::move(gathered));
    }
    co_return perTopic;
}

std::vector<std::vector<QuestionIdentifier>> objectiveIdentifiers(const std::vector<Topic> &topics)
{
    std::vector<std::vector<QuestionIdentifier>> identifiers;
    for (const Topic &topic : topics)
        identifiers.push_back(topic.question_ids);
    return identifiers;
}

std::vector<std::vector<QuestionIdentifier>> theoryIdentifiers(const std::vector<Topic> &topics)
{
    std::vector<std::vector<QuestionIdentifier>> identifiers;
    for (const Topic &topic : topics)
        identifiers.push_back(topic.theory_question_ids);
    return identifiers;
}

}

LoadTopicQuestions::LoadTopicQuestions(FileReader &reader, Topic topic, qint64 limit)
    : LoadTopicQuestions(reader, std::vector<Topic> { std::move(topic) }, limit)
{
}

LoadTopicQuestions::LoadTopicQuestions(FileReader &reader, std::vector<Topic> topics, qint64 limit)
    : _reader(reader)
    , _topics(std::move(topics))
    , _limit(limit)
{
}

QCoro::Task<std::vector<std::vector<Question>>> LoadTopicQuestions::questionsPerTopic()
{
    FileReader *reader = &_reader;
    auto readPaper = [reader](qint64 paperId) { return reader->listQuestions(paperId); };
    co_return co_await gatherTopicsPapers<Question>(objectiveIdentifiers(_topics), _limit, std::move(readPaper));
}

QCoro::Task<std::vector<std::vector<TheoryQuestion>>> LoadTopicQuestions::theoryQuestionsPerTopic()
{
    FileReader *reader = &_reader;
    auto readPaper = [reader](qint64 paperId) { return reader->listTheoryQuestions(paperId); };
    co_return co_await gatherTopicsPapers<TheoryQuestion>(theoryIdentifiers(_topics), _limit, std::move(readPaper));
}

QCoro::Task<std::vector<Question>> LoadTopicQuestions::getTopicQuestionsByCourse()
{
    std::vector<std::vector<Question>> perTopic = co_await questionsPerTopic();
    // Just the first topic's list is returned, which suits the constructor for a single topic.
    // With no topics the result is empty, and the test keeps front() from being called on an empty
    // vector.
    co_return perTopic.empty() ? std::vector<Question> {} : std::move(perTopic.front());
}

QCoro::Task<std::vector<TheoryQuestion>> LoadTopicQuestions::getTopicTheoryQuestionsByCourse()
{
    std::vector<std::vector<TheoryQuestion>> perTopic = co_await theoryQuestionsPerTopic();
    co_return perTopic.empty() ? std::vector<TheoryQuestion> {} : std::move(perTopic.front());
}
