#include "speed_challenge_question_service.h"

#include "content/readers/file_reader.h"
#include "games_log.h"
#include "model/packages/course_status.h"
#include "support/random_source.h"

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cstdint>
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

// Empty or only white space (as QString::trimmed() sees it), without making the trimmed copy.
bool isBlank(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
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
    // paper order. The papers' questions stay where their reads put them: the shuffle moves places
    // (paper, question), and only the questions drawn are moved out.
    std::vector<QCoro::Task<std::vector<Question>>> reads;
    reads.reserve(papers.size());
    for (const CourseSession &paper : papers)
        reads.push_back(reader->listQuestions(paper.id));
    std::vector<std::vector<Question>> read(papers.size());
    std::size_t total = 0;
    for (std::size_t p = 0; p < papers.size(); ++p) {
        try {
            read[p] = co_await std::move(reads[p]);
        } catch (const std::exception &error) {
            qCWarning(lcGames) << "Speed challenge: paper" << papers[p].id << "skipped:" << describe(error);
            continue;
        }
        total += read[p].size();
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pool; // (paper, question) places
    pool.reserve(total);
    for (std::size_t p = 0; p < read.size(); ++p) {
        for (std::size_t q = 0; q < read[p].size(); ++q) {
            const Question &question = read[p][q];
            if (!isBlank(question.question) && !readsAPassage(question, papers[p]))
                pool.emplace_back(std::uint32_t(p), std::uint32_t(q));
        }
    }
    RandomSource &random = RandomSource::instance();
    for (std::size_t i = pool.size(); i > 1; --i)
        std::swap(pool[i - 1], pool[std::size_t(random.nextBelow(i))]);
    const std::size_t kept = count >= 0 ? std::min(pool.size(), std::size_t(count)) : pool.size();
    std::vector<SpeedChallengeQuestion> drawn;
    drawn.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i)
        drawn.push_back({ course, std::move(read[pool[i].first][pool[i].second]) });
    co_return drawn;
}
