/*
 * Reads the questions of a paper and cuts them to the wanted number, either for one paper or for a
 * whole list of subjects. The two apply methods work through the subjects one after the other,
 * read through run() or runTheory(), and write the questions and their real number back into the
 * subject. The reader is held by reference and must outlive the tasks.
 */
#include "load_questions.h"

#include "content/readers/file_reader.h"
#include "model/exam/exam_course.h"
#include "support/errors.h"
#include "support/random_source.h"

#include <qcoro/qcorotask.h>

namespace {

template <typename T>
std::vector<T> firstOf(std::vector<T> all, qint64 count)
{
    // For 50 questions, a count of 20 keeps the first 20, while 0, a negative count or 60 keeps
    // all 50.
    if (count > 0 && count < qint64(all.size()))
        all.erase(all.begin() + count, all.end());
    return all;
}

const CourseSession &requirePaper(const ExamCourse &subject)
{
    if (!subject.course_session)
        throw StateError(QStringLiteral("%1 has no paper to take questions from.").arg(subject.course.course_code));
    return *subject.course_session;
}

}

LoadQuestions::LoadQuestions(FileReader &reader)
    : _reader(reader)
{
}

QCoro::Task<std::vector<Question>> LoadQuestions::run(const CourseSession &session, qint64 count)
{
    auto read = _reader.listQuestions(session.id);
    std::vector<Question> all = co_await std::move(read);
    co_return firstOf(std::move(all), count);
}

QCoro::Task<std::vector<TheoryQuestion>> LoadQuestions::runTheory(const CourseSession &session, qint64 count)
{
    auto read = _reader.listTheoryQuestions(session.id);
    std::vector<TheoryQuestion> all = co_await std::move(read);
    co_return firstOf(std::move(all), count);
}

QCoro::Task<> LoadQuestions::applyToExamCourses(std::vector<ExamCourse> &subjects)
{
    for (ExamCourse &subject : subjects) {
        // The paper is copied out of the subject, so the read does not depend on the subject's own
        // paper staying as it is.
        const CourseSession paper = requirePaper(subject);
        auto read = run(paper, subject.num_of_questions);
        std::vector<Question> questions = co_await std::move(read);
        // The wanted number is replaced by what was found: 40 asked from a paper of 25 becomes 25.
        subject.num_of_questions = qint64(questions.size());
        subject.questions = std::move(questions);
    }
}

QCoro::Task<> LoadQuestions::applyToTheoryExamCourses(std::vector<ExamCourse> &subjects, RandomSource &random)
{
    for (ExamCourse &subject : subjects) {
        const CourseSession paper = requirePaper(subject);
        auto read = runTheory(paper, subject.num_of_questions);
        std::vector<TheoryQuestion> questions = co_await std::move(read);
        if (subject.isRandom) {
            // Fisher-Yates shuffle from the back: with 3 questions i is 3 and then 2, and each
            // step swaps the last open place with a drawn one. The draw must lie below i. Since
            // the cut came first, chance decides the order and not which questions are taken.
            for (std::size_t i = questions.size(); i > 1; --i)
                std::swap(questions[i - 1], questions[random.nextBelow(i)]);
        }
        subject.num_of_questions = qint64(questions.size());
        subject.theoryQuestions = std::move(questions);
    }
}
