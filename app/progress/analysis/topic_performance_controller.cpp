/*
 * Loads and shows how the learner does in each topic of one subject, and leads on to a topic, to
 * the readiness page or to clearing the subject's history. setArgument has to supply the subject
 * before loadPage can succeed. loadPage takes the topic tallies from the cache when they fit the
 * topic list, otherwise computes them, and then fills the list and the cards in the same order.
 * The clear count of PerformanceHistory ties this together: a clear raises it, and a page whose
 * figures carry another count loads again when shown.
 */
#include "topic_performance_controller.h"

#include "content/readers/file_reader.h"
#include "core/routes/router.h"
#include "core/util/message_service.h"
#include "core/util/subject_icons.h"
#include "model/page_args/list_page_args.h"
#include "performance_card_model.h"
#include "performance_history.h"
#include "progress/performance/analyze_courses_performance.h"
#include "progress/performance/analyze_topics_performance.h"
#include "progress/progress_log.h"
#include "storage/practice/cache_handler.h"
#include "storage/practice/question_attempt_db.h"
#include "support/async.h"
#include "support/errors.h"
#include "topic_performance_args.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

#include <set>

namespace {

// Compares ids as sets, so order and repeats do not matter. Cached ids 1 and 2 against topics 1, 2
// and 3 give false, and the analysis is then computed anew.
bool sameTopics(const IdMap<UserPerformance> &analysis, const std::vector<Topic> &topics)
{
    std::set<qint64> cached;
    for (const auto &entry : analysis)
        cached.insert(entry.first);
    std::set<qint64> listed;
    for (const Topic &topic : topics)
        listed.insert(topic.id);
    return cached == listed;
}

// Writes the topic analysis in the background; a failure is only logged.
QCoro::Task<void> cacheTopics(qint64 courseId, IdMap<UserPerformance> analysis)
{
    try {
        co_await CacheHandler::instance().setCoursePerformanceAnalysis(courseId, std::move(analysis));
    } catch (const std::exception &e) {
        qCWarning(lcProgress) << "Topic performance: the analysis was not cached:" << e.what();
    }
}

}

// Notes the clear count at creation, by which loadPage later tells whether the tally handed to the
// page is still current.
TopicPerformanceController::TopicPerformanceController(QObject *parent)
    : PageController(parent)
    , _topics(new PerformanceCardModel(this))
    , _createdGeneration(PerformanceHistory::instance().generation())
{
}

TopicPerformanceController::~TopicPerformanceController() = default;

void TopicPerformanceController::setArgument(const QVariant &argument)
{
    _argument = argument;
    // An argument of another type leaves the subject, tally and reader as they were. The subject
    // and the reader are set together, since loadPage needs both.
    if (const auto args = argument.value<std::shared_ptr<TopicPerformancePageArgs>>()) {
        _course = args->course;
        _tally = args->performance;
        _reader = FileReader::make(_course->exam_content_id.value_or(0));
    }
    emit argumentChanged();
    emit tallyChanged();
}

QString TopicPerformanceController::title() const
{
    if (!_course)
        return {};
    return _course->course_title && !_course->course_title->isEmpty() ? *_course->course_title : _course->course_code;
}

QString TopicPerformanceController::courseCode() const
{
    return _course ? _course->course_code : QString();
}

QString TopicPerformanceController::subjectIcon() const
{
    return SubjectIcons::forSubject(courseCode());
}

QString TopicPerformanceController::topicCountText() const
{
    const std::size_t n = _topicList.size();
    return QString::number(n) + (n == 1 ? QStringLiteral(" topic available") : QStringLiteral(" topics available"));
}

void TopicPerformanceController::pageShown()
{
    // A load already running is left to finish rather than started again.
    if (!loading() && _loadedGeneration != PerformanceHistory::instance().generation())
        reload();
}

QCoro::Task<void> TopicPerformanceController::loadPage()
{
    // Both marks are taken before the first co_await. The request number shows later whether a
    // newer load has taken over. The clear count is the one from before any reading, so a clear
    // that happens during the load leaves _loadedGeneration behind and pageShown loads again.
    const int request = currentLoad();
    const int generation = PerformanceHistory::instance().generation();
    std::vector<Topic> topics;
    IdMap<UserPerformance> analysis;
    std::optional<UserPerformance> tally;
    try {
        if (!_course || !_reader)
            throw StateError(QStringLiteral("The page was opened without a subject."));
        // The reader and the subject stay with this load even if the page goes meanwhile.
        const std::shared_ptr<FileReader> reader = _reader;
        const Course course = *_course;
        topics = co_await guarded(this, reader->getTopics(course.id));
        std::optional<IdMap<UserPerformance>> cached =
            co_await guarded(this, CacheHandler::instance().getCoursePerformanceAnalysis(course.id));
        if (cached && sameTopics(*cached, topics)) {
            analysis = std::move(*cached);
        } else {
            analysis = co_await guarded(this, AnalyzeTopicsPerformance(course.id, topics).run());
            // The task gets its own copy, because the cards below still need the analysis; the
            // page does not wait for the write.
            spawn(cacheTopics(course.id, analysis));
        }
        // The tally the page was given is from before a clear: read it again.
        if (generation != _createdGeneration) {
            std::vector<Course> only { course };
            const AnalyzeCoursesPerformance subjectAnalysis(std::move(only));
            const IdMap<UserPerformance> subjects = co_await guarded(this, subjectAnalysis.run());
            // If the result holds no entry for the subject, tally stays empty and _tally keeps its
            // value.
            if (const UserPerformance *fresh = subjects.find(course.id))
                tally = *fresh;
        }
    } catch (const OwnerGone &) {
        // Stands ahead of the general handler because that one uses members of the page.
        throw;
    } catch (const std::exception &e) {
        // A load that was overtaken ends quietly, so its failure cannot wipe what the newer one
        // shows.
        if (request != currentLoad())
            co_return;
        qCWarning(lcProgress) << "Topic performance: loading failed:" << e.what();
        _topicList.clear();
        _topics->setCards({});
        // Recorded for a failed load too, so pageShown does not try again by itself until the
        // count changes.
        _loadedGeneration = generation;
        throw;
    }
    // No co_await follows this check, so the members below are updated together and no other load
    // can come in between.
    if (request != currentLoad())
        co_return;
    _loadedGeneration = generation;
    if (tally) {
        _tally = *tally;
        emit tallyChanged();
    }
    _topicList = std::move(topics);
    std::vector<PerformanceCardModel::Card> cards;
    const QString icon = subjectIcon();
    for (const Topic &topic : _topicList) {
        const UserPerformance *entry = analysis.find(topic.id);
        // A topic without an entry still gets a card, with no attempts and the topic's own
        // question count.
        const UserPerformance shown = entry ? *entry : UserPerformance(0, 0, topic.questions_count);
        cards.push_back({ topic.id, topic.title, icon, topic.title + QStringLiteral(" performance details"),
                          shown.numOfAttempts, shown.numOfCorrectAttempts, shown.numOfQuestions });
    }
    _topics->setCards(std::move(cards));
    _empty = _topicList.empty();
    emit stateChanged();
}

void TopicPerformanceController::openTopic(int row)
{
    // The row indexes both the topic list and the cards, so it has to lie within each.
    if (!_course || row < 0 || row >= int(_topicList.size()) || row >= _topics->count())
        return;
    const PerformanceCardModel::Card &card = _topics->cards()[std::size_t(row)];
    // The tally is rebuilt from the card, so the detail page starts from the figures the learner
    // just saw.
    auto args = std::make_shared<CourseTopicPerformance>(CourseTopicPerformance {
        *_course, _topicList[std::size_t(row)], UserPerformance(card.attempts, card.correct, card.questions) });
    Router::instance().push(QStringLiteral("topic-performance-detail-page"), QVariant::fromValue(args));
}

void TopicPerformanceController::openReadiness()
{
    Router::instance().push(kReadinessRoute,
                            QVariantMap { { QStringLiteral("attempts"), _tally.numOfAttempts },
                                          { QStringLiteral("correct"), _tally.numOfCorrectAttempts },
                                          { QStringLiteral("questions"), _tally.numOfQuestions } });
}

void TopicPerformanceController::confirmClearHistory()
{
    // runClear reads the subject without a test of its own, so this check has to come first.
    if (!_course || _clearing)
        return;
    spawn(runClear());
}

QCoro::Task<void> TopicPerformanceController::runClear()
{
    // The page may go away during either wait below. The id and the code are therefore copied now,
    // and members are reached through self only after it has been tested.
    const QPointer<TopicPerformanceController> self(this);
    const qint64 courseId = _course->id;
    const QString code = _course->course_code;
    auto asking = askToClearHistory(QStringLiteral("Clear performance history?"), code);
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed)
        co_return;
    self->_clearing = true;
    emit self->clearingChanged();
    bool done = false;
    try {
        co_await QuestionAttemptDb().deleteByCourse(courseId);
        done = true;
    } catch (const std::exception &e) {
        qCWarning(lcProgress) << "Topic performance: clearing the history failed:" << e.what();
    }
    // Comes before the test of self: the attempts are gone even if this page is too, and other
    // pages need to hear of it.
    if (done)
        PerformanceHistory::instance().noteCleared(courseId);
    if (!self)
        co_return;
    // Reset after success and failure alike, or confirmClearHistory would refuse from then on.
    self->_clearing = false;
    emit self->clearingChanged();
    if (!done) {
        MessageService::instance().showPage(kClearFailed);
        co_return;
    }
    MessageService::instance().showPage(code + QStringLiteral(" performance history cleared"));
    // The count was raised above, so this load finds it changed since creation and reads the
    // subject's tally afresh.
    self->reload();
}
