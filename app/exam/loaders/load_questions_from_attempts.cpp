/*
 * Picks the questions for a retake by cutting the attempts to the wanted number, collecting their
 * ids and reading those questions in one call. The stored attempts are left as they are, so run()
 * can be called again with another count.
 */
#include "load_questions_from_attempts.h"

#include "carry_paper_texts.h"

#include "content/readers/file_reader.h"

#include <qcoro/qcorotask.h>

LoadQuestionsFromAttempts::LoadQuestionsFromAttempts(std::vector<QuestionAttempt> attempts, Course course,
                                                     FileReader &reader)
    : _attempts(std::move(attempts))
    , _course(std::move(course))
    , _reader(reader)
{
}

QCoro::Task<std::vector<Question>> LoadQuestionsFromAttempts::run(qint64 count)
{
    std::size_t taken = _attempts.size();
    // The sign is tested before the cast, as a negative count would otherwise become a huge
    // unsigned number.
    if (count > 0 && std::size_t(count) < taken)
        taken = std::size_t(count);
    std::vector<qint64> ids;
    ids.reserve(taken);
    // The cut comes before repeats are dropped, so fewer questions than asked can result: attempts
    // at questions 7, 7 and 9 with a count of 2 give question 7 alone.
    for (std::size_t i = 0; i < taken; ++i)
        if (std::find(ids.begin(), ids.end(), _attempts[i].question_id) == ids.end())
            ids.push_back(_attempts[i].question_id);
    auto read = _reader.getQuestionsForIds(_course.id, std::move(ids));
    std::vector<Question> questions = co_await std::move(read);
    co_await carryPaperTexts(questions, _course.id, _reader);
    co_return questions;
}
