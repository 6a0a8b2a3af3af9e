#include "load_topic_questions.h"

#include "content/readers/file_reader.h"

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <unordered_set>

namespace {

// One walk for both kinds: readPaper reads a paper's questions of the kind.
template <typename Q, typename ReadPaper>
QCoro::Task<std::vector<Q>> gatherTopicPapers(std::vector<QuestionIdentifier> identifiers, qint64 limit,
                                              ReadPaper readPaper)
{
    std::unordered_set<qint64> named;
    for (const QuestionIdentifier &identifier : identifiers)
        named.insert(identifier.id);
    std::vector<qint64> papersRead;
    std::vector<Q> gathered;
    for (const QuestionIdentifier &identifier : identifiers) {
        if (std::find(papersRead.begin(), papersRead.end(), identifier.course_session_id) != papersRead.end())
            continue;
        papersRead.push_back(identifier.course_session_id);
        std::vector<Q> paper = co_await readPaper(identifier.course_session_id);
        for (Q &question : paper)
            if (named.count(question.id))
                gathered.push_back(std::move(question));
    }
    if (limit > 0 && std::size_t(limit) < gathered.size())
        gathered.erase(gathered.begin() + std::ptrdiff_t(limit), gathered.end());
    co_return gathered;
}

}

LoadTopicQuestions::LoadTopicQuestions(FileReader &reader, Topic topic, qint64 limit)
    : _reader(reader)
    , _topic(std::move(topic))
    , _limit(limit)
{
}

QCoro::Task<std::vector<Question>> LoadTopicQuestions::getTopicQuestionsByCourse()
{
    FileReader *reader = &_reader;
    auto readPaper = [reader](qint64 paperId) { return reader->listQuestions(paperId); };
    co_return co_await gatherTopicPapers<Question>(_topic.question_ids, _limit, std::move(readPaper));
}

QCoro::Task<std::vector<TheoryQuestion>> LoadTopicQuestions::getTopicTheoryQuestionsByCourse()
{
    FileReader *reader = &_reader;
    auto readPaper = [reader](qint64 paperId) { return reader->listTheoryQuestions(paperId); };
    co_return co_await gatherTopicPapers<TheoryQuestion>(_topic.theory_question_ids, _limit, std::move(readPaper));
}
