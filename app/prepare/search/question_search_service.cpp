/*
 * Answers a keyword search with a linear scan over folded texts, which are built per subject on
 * first use and kept in a shared State. A search trims the query, takes the given subject or lists
 * them all, and for each one fetches the texts from the cache or the reader and scans them on a
 * worker thread, until the cap is reached or the token is cancelled. The maps of State are touched
 * by the coroutines themselves, not by the lambdas sent to workers, which get their own data or a
 * shared const subject. Every lookup in the maps must come after dropIfStale().
 */
#include "question_search_service.h"

#include "search_text.h"

#include "content/readers/content_files.h"
#include "content/readers/file_reader.h"
#include "model/page_args/question_search_result.h"
#include "prepare/prepare_readers.h"

#include <QMutex>
#include <qcoro/qcorotask.h>

#include <map>

namespace {

// One subject's papers with their questions and each question's searchable text, folded.
struct SubjectQuestions
{
    // folded[i] belongs to questions[i]: the scan reads both with the same index, so the two
    // vectors must keep the same length and order.
    struct Paper
    {
        CourseSession paper;
        std::vector<Question> questions;
        std::vector<QString> folded;
    };
    std::vector<Paper> papers;
};

// One subject's topics with each topic's searchable text, folded.
struct SubjectTopics
{
    // Parallel vectors as in SubjectQuestions::Paper: folded[i] is the text of topics[i].
    std::vector<Topic> topics;
    std::vector<QString> folded;
};

// How often the scan looks at its cancel token.
constexpr std::size_t cancelCheckEvery = 64;

// Only an absent title falls back to the code; a title that is present but empty is returned as it
// is.
QString subtitleOf(const Course &course)
{
    return course.course_title ? *course.course_title : course.course_code;
}

} // namespace

// Owned jointly by the service and by each coroutine started from it, which takes the shared_ptr
// by value. Destroying the service in the middle of a search therefore leaves the reader and the
// maps alive until that coroutine ends.
struct QuestionSearchService::State
{
    explicit State(qint64 id)
        : examContentId(id)
        , reader(PrepareReaders::make(id))
        , generation(ContentFiles::generation())
    {
    }

    const qint64 examContentId;
    const std::unique_ptr<FileReader> reader;
    // The content generation the maps below were built from; dropIfStale() moves it on together
    // with clearing them.
    quint64 generation;
    // The values are shared and const, so clearing a map only gives up the map's own hold: a scan
    // already running on a worker keeps its copy of the pointer and finishes on the old texts.
    std::map<qint64, std::shared_ptr<const SubjectQuestions>> questions;
    std::map<qint64, std::shared_ptr<const SubjectTopics>> topics;

    // Forgets the texts when content was extracted or imported since they were made.
    bool dropIfStale()
    {
        const quint64 now = ContentFiles::generation();
        if (now == generation)
            return false;
        // Moving the number on also tells builds still in flight that they are outdated: they
        // compare the number they started with before storing.
        generation = now;
        questions.clear();
        topics.clear();
        return true;
    }
};

namespace {

using State = QuestionSearchService::State;

// Gives the subject's texts from the cache, or reads, folds and stores them. A build in progress
// is not recorded, so a second search asking for the same subject before the first has stored it
// builds its own, and the later one replaces the entry.
QCoro::Task<std::shared_ptr<const SubjectQuestions>> subjectQuestions(std::shared_ptr<State> state, qint64 courseId)
{
    state->dropIfStale();
    if (const auto cached = state->questions.find(courseId); cached != state->questions.end())
        co_return std::shared_ptr<const SubjectQuestions>(cached->second); // a copy: QCoro moves from a named lvalue
    // Taken before the first co_await, because another search may run during the suspensions and
    // move state->generation on.
    const quint64 generation = state->generation;
    std::vector<CourseSession> papers = co_await state->reader->listCourseSessions(courseId);
    // Every paper is read at once (each on a worker thread), then awaited in order.
    std::vector<QCoro::Task<std::vector<Question>>> reads;
    reads.reserve(papers.size());
    for (const CourseSession &paper : papers)
        reads.push_back(state->reader->listQuestions(paper.id));
    // Awaiting in the order of the papers, whichever read ends first, keeps lists[i] the questions
    // of papers[i]; the build below pairs them by index.
    std::vector<std::vector<Question>> lists;
    lists.reserve(reads.size());
    for (QCoro::Task<std::vector<Question>> &read : reads)
        lists.push_back(co_await std::move(read));
    // The lambda owns both vectors and is mutable so that the worker can move out of them; it
    // touches nothing of the shared State.
    auto build = [papers = std::move(papers), lists = std::move(lists)]() mutable {
        auto subject = std::make_shared<SubjectQuestions>();
        subject->papers.reserve(papers.size());
        for (std::size_t i = 0; i < papers.size(); ++i) {
            // After this line papers[i] and lists[i] are moved from, so the folding reads
            // entry.questions.
            SubjectQuestions::Paper entry { std::move(papers[i]), std::move(lists[i]), {} };
            entry.folded.reserve(entry.questions.size());
            for (const Question &question : entry.questions)
                entry.folded.push_back(searchtext::fold(searchtext::questionText(question)));
            subject->papers.push_back(std::move(entry));
        }
        return std::shared_ptr<const SubjectQuestions>(std::move(subject));
    };
    std::shared_ptr<const SubjectQuestions> subject = co_await runOffThread(std::move(build));
    // Two checks, as the content may change during the awaits. Say the build began at generation 5
    // and the content is now at 6: if another search has noticed, state->generation is 6 and the
    // first test fails; if nobody has, dropIfStale() finds it now, clears the maps and returns
    // true. Either way this search still gets the texts it built, but they are not kept for later
    // ones.
    if (generation == state->generation && !state->dropIfStale())
        state->questions[courseId] = subject;
    co_return subject;
}

// The same steps as subjectQuestions(), with a single read for the whole subject instead of one
// for each paper.
QCoro::Task<std::shared_ptr<const SubjectTopics>> subjectTopics(std::shared_ptr<State> state, qint64 courseId)
{
    state->dropIfStale();
    if (const auto cached = state->topics.find(courseId); cached != state->topics.end())
        co_return std::shared_ptr<const SubjectTopics>(cached->second); // a copy: QCoro moves from a named lvalue
    const quint64 generation = state->generation;
    std::vector<Topic> topics = co_await state->reader->getTopics(courseId);
    auto build = [topics = std::move(topics)]() mutable {
        auto subject = std::make_shared<SubjectTopics>();
        // The folding comes before the topics are moved into the subject, as it still reads them
        // from the local vector.
        subject->folded.reserve(topics.size());
        for (const Topic &topic : topics)
            subject->folded.push_back(searchtext::fold(searchtext::topicText(topic)));
        subject->topics = std::move(topics);
        return std::shared_ptr<const SubjectTopics>(std::move(subject));
    };
    std::shared_ptr<const SubjectTopics> subject = co_await runOffThread(std::move(build));
    // Stored only if the generation held throughout, by the same two checks as in
    // subjectQuestions().
    if (generation == state->generation && !state->dropIfStale())
        state->topics[courseId] = subject;
    co_return subject;
}

// Runs on a worker thread. `wanted` must be at least 1, since the limit is tested after a hit is
// added; runSearch() ensures it by stopping once the cap is reached.
std::vector<QuestionSearchResult> scanQuestions(const SubjectQuestions &subject, const Course &course,
                                                qint64 examContentId, const QString &needle, std::size_t wanted,
                                                const SearchCancelToken &token)
{
    std::vector<QuestionSearchResult> hits;
    // Counts across papers, so that a subject of many short papers still looks at the token: with
    // 40 questions a paper, the first look comes at the 24th question of the second paper.
    std::size_t seen = 0;
    for (const SubjectQuestions::Paper &paper : subject.papers) {
        for (std::size_t i = 0; i < paper.questions.size(); ++i) {
            if (++seen % cancelCheckEvery == 0 && token.cancelled())
                return hits;
            // The first match only, so a question gives at most one hit however often the needle
            // occurs in it.
            const qsizetype at = paper.folded[i].indexOf(needle);
            if (at < 0)
                continue;
            const Question &question = paper.questions[i];
            // Carries the paper and the question but no topic;
            // SearchQuestionPreviewController::setResult() requires both. The snippet's text is
            // made again here, for hits only, and must come from the same questionText() that was
            // folded, or `at` would point elsewhere.
            QuestionSearchResult hit { QuestionSearchResultType::question,
                                       examContentId,
                                       course,
                                       paper.paper,
                                       question,
                                       std::nullopt,
                                       course.course_code + QStringLiteral(" - ") + paper.paper.session
                                           + QStringLiteral(" - No. ") + QString::number(question.question_no),
                                       subtitleOf(course),
                                       searchtext::snippet(searchtext::questionText(question), at) };
            hits.push_back(std::move(hit));
            if (hits.size() >= wanted)
                return hits;
        }
    }
    return hits;
}

// The counterpart of scanQuestions() for topics, with the same limit and early end. The topics
// form one list, so the index itself serves as the counter for the cancel check.
std::vector<QuestionSearchResult> scanTopics(const SubjectTopics &subject, const Course &course, qint64 examContentId,
                                             const QString &needle, std::size_t wanted, const SearchCancelToken &token)
{
    std::vector<QuestionSearchResult> hits;
    for (std::size_t i = 0; i < subject.topics.size(); ++i) {
        if ((i + 1) % cancelCheckEvery == 0 && token.cancelled())
            return hits;
        const qsizetype at = subject.folded[i].indexOf(needle);
        if (at < 0)
            continue;
        const Topic &topic = subject.topics[i];
        // Has a topic but neither paper nor question, so the question preview does not accept it.
        QuestionSearchResult hit { QuestionSearchResultType::topic,
                                   examContentId,
                                   course,
                                   std::nullopt,
                                   std::nullopt,
                                   topic,
                                   topic.title,
                                   subtitleOf(course),
                                   searchtext::snippet(searchtext::topicText(topic), at) };
        hits.push_back(std::move(hit));
        if (hits.size() >= wanted)
            return hits;
    }
    return hits;
}

// The arguments are taken by value because they must outlive the caller's during the suspensions;
// the token's copy shares its flag with the caller's, so a later cancel() is seen here and on the
// worker.
QCoro::Task<std::vector<QuestionSearchResult>> runSearch(std::shared_ptr<State> state,
                                                         QuestionSearchContentType contentType,
                                                         std::optional<Course> course, QString query,
                                                         SearchCancelToken token)
{
    std::vector<QuestionSearchResult> results;
    const QString searched = searchtext::searchedQuery(query);
    // A query that is too short ends here, before the reader is asked for anything.
    if (searched.size() < searchtext::minimumQuery)
        co_return results;
    std::vector<Course> courses;
    if (course)
        courses.push_back(*course);
    else
        courses = co_await state->reader->listCourses();
    const QString needle = searchtext::fold(searched);
    const std::size_t cap = QuestionSearchService::maxResults;
    for (const Course &subject : courses) {
        // Looked at before each subject's content is read. The read and the folding take no token,
        // so a cancel during them takes effect in the scan that follows or here.
        if (results.size() >= cap || token.cancelled())
            break;
        // Room left under the cap: with 45 hits so far and a cap of 60, this subject may add 15.
        // The test above keeps it at 1 or more.
        const std::size_t wanted = cap - results.size();
        const qint64 examContentId = state->examContentId;
        std::vector<QuestionSearchResult> hits;
        if (contentType == QuestionSearchContentType::questions) {
            std::shared_ptr<const SubjectQuestions> index = co_await subjectQuestions(state, subject.id);
            // The copy of `index` keeps the texts alive on the worker even if the maps are cleared
            // meanwhile.
            auto scan = [index, subject, examContentId, needle, wanted, token] {
                return scanQuestions(*index, subject, examContentId, needle, wanted, token);
            };
            hits = co_await runOffThread(std::move(scan));
        } else {
            std::shared_ptr<const SubjectTopics> index = co_await subjectTopics(state, subject.id);
            auto scan = [index, subject, examContentId, needle, wanted, token] {
                return scanTopics(*index, subject, examContentId, needle, wanted, token);
            };
            hits = co_await runOffThread(std::move(scan));
        }
        for (QuestionSearchResult &hit : hits)
            results.push_back(std::move(hit));
    }
    co_return results;
}

// A free coroutine holding the State by value: as a member it would hold only `this`, which may be
// gone when the read answers.
QCoro::Task<std::vector<Course>> listCoursesOf(std::shared_ptr<State> state)
{
    co_return co_await state->reader->listCourses();
}

} // namespace

QuestionSearchService::QuestionSearchService(qint64 examContentId)
    : _state(std::make_shared<State>(examContentId))
{
}

// Cancels nothing: running searches go on with their own share of the State.
QuestionSearchService::~QuestionSearchService() = default;

qint64 QuestionSearchService::examContentId() const
{
    return _state->examContentId;
}

QCoro::Task<std::vector<Course>> QuestionSearchService::listCourses() const
{
    return listCoursesOf(_state);
}

// Not a coroutine itself: it hands everything over to runSearch(), so the returned task does not
// depend on this object's life.
QCoro::Task<std::vector<QuestionSearchResult>> QuestionSearchService::search(QuestionSearchContentType contentType,
                                                                             std::optional<Course> course,
                                                                             QString query,
                                                                             SearchCancelToken token) const
{
    return runSearch(_state, contentType, std::move(course), std::move(query), std::move(token));
}
