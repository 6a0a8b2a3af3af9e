#include "speed_challenge_question_service.h"

#include "content/readers/file_reader.h"
#include "games_log.h"
#include "model/packages/course_status.h"
#include "support/random_source.h"

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

std::vector<Course> ownSubjects(const ExamContent &examContent)
{
    std::vector<Course> courses;
    courses.reserve(examContent.courses.size());
    for (const CourseStatus &status : examContent.courses)
        courses.push_back(courseFromCourseStatus(status));
    return courses;
}

QString describe(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

// A question that a comprehension passage of its paper covers: it cannot be answered without the
// passage, which a speed run does not show.
bool readsAPassage(const Question &question, const CourseSession &paper)
{
    if (!paper.passages)
        return false;
    return std::any_of(paper.passages->begin(), paper.passages->end(), [&question](const Passage &passage) {
        return passage.covers(question.question_no) && !passage.passage.trimmed().isEmpty();
    });
}

}

SpeedChallengeQuestionService::SpeedChallengeQuestionService(ReaderMaker makeReader)
    : _makeReader(makeReader ? std::move(makeReader) : ReaderMaker([](qint64 id) { return FileReader::make(id); }))
{
}

QCoro::Task<std::vector<Course>> SpeedChallengeQuestionService::listCourses(ExamContent examContent) const
{
    const ReaderMaker makeReader = _makeReader;
    std::vector<Course> courses;
    try {
        const std::unique_ptr<FileReader> reader = makeReader(examContent.id);
        if (reader)
            courses = co_await reader->listCourses();
    } catch (const std::exception &error) {
        qCWarning(lcGames) << "Speed challenge: the subjects of exam content" << examContent.id
                           << "could not be read; using its own list:" << describe(error);
        courses.clear();
    }
    if (courses.empty())
        co_return ownSubjects(examContent);
    for (Course &course : courses) {
        if (!course.exam_content_id)
            course.exam_content_id = examContent.id;
    }
    co_return courses;
}

QCoro::Task<std::vector<SpeedChallengeQuestion>>
SpeedChallengeQuestionService::loadQuestions(Course course, ExamContent examContent, int count) const
{
    const ReaderMaker makeReader = _makeReader;
    const std::unique_ptr<FileReader> reader = makeReader(examContent.id);
    if (!reader)
        throw std::runtime_error("no content reader for this exam content");
    const std::vector<CourseSession> papers = co_await reader->listCourseSessions(course.id);
    if (!course.exam_content_id)
        course.exam_content_id = examContent.id;
    // The questions that stand alone, shuffled; the subject is joined to the ones drawn only.
    // Every paper is read at once (each read starts on the pool as it is asked for), then taken in
    // paper order.
    std::vector<QCoro::Task<std::vector<Question>>> reads;
    reads.reserve(papers.size());
    for (const CourseSession &paper : papers)
        reads.push_back(reader->listQuestions(paper.id));
    std::vector<Question> pool;
    for (std::size_t p = 0; p < papers.size(); ++p) {
        const CourseSession &paper = papers[p];
        std::vector<Question> questions;
        try {
            questions = co_await std::move(reads[p]);
        } catch (const std::exception &error) {
            qCWarning(lcGames) << "Speed challenge: paper" << paper.id << "skipped:" << describe(error);
            continue;
        }
        pool.reserve(pool.size() + questions.size());
        for (Question &question : questions) {
            if (!question.question.trimmed().isEmpty() && !readsAPassage(question, paper))
                pool.push_back(std::move(question));
        }
    }
    RandomSource &random = RandomSource::instance();
    for (std::size_t i = pool.size(); i > 1; --i)
        std::swap(pool[i - 1], pool[std::size_t(random.nextBelow(i))]);
    const std::size_t kept = count >= 0 ? std::min(pool.size(), std::size_t(count)) : pool.size();
    std::vector<SpeedChallengeQuestion> drawn;
    drawn.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i)
        drawn.push_back({ course, std::move(pool[i]) });
    co_return drawn;
}
