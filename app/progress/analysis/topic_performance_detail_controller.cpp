/*
 * Backs the detail page of one topic. setArgument() unpacks the course, topic and tally, and both
 * actions refuse to start without a course and topic. Each action runs as a coroutine over the
 * stored answers: a retake collects the wrong ones and pushes the next page, while a clear deletes
 * them and refreshes the tally. Because the page can be destroyed while either one waits, the
 * retake awaits through guarded() and the clear works on local copies and a QPointer.
 */
#include "topic_performance_detail_controller.h"

#include "core/routes/router.h"
#include "core/util/message_service.h"
#include "model/page_args/list_page_args.h"
#include "model/page_args/retake_exam_dto.h"
#include "performance_history.h"
#include "progress/performance/analyze_topics_performance.h"
#include "progress/progress_log.h"
#include "storage/practice/question_attempt_db.h"
#include "support/async.h"
#include "support/errors.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

TopicPerformanceDetailController::TopicPerformanceDetailController(QObject *parent)
    : QObject(parent)
{
}

void TopicPerformanceDetailController::setArgument(const QVariant &argument)
{
    // The raw variant is stored even when it does not convert. Course, topic and tally then keep
    // their earlier values, and both signals still fire.
    _argument = argument;
    std::shared_ptr<CourseTopicPerformance> args;
    if (argument.canConvert<std::shared_ptr<CourseTopicPerformance>>())
        args = argument.value<std::shared_ptr<CourseTopicPerformance>>();
    if (args) {
        _course = args->course;
        _topic = args->topic;
        _tally = args->performance;
    }
    emit argumentChanged();
    emit tallyChanged();
}

QString TopicPerformanceDetailController::title() const
{
    if (!_course)
        return {};
    // A title that is missing or empty falls back to the course code.
    return _course->course_title && !_course->course_title->isEmpty() ? *_course->course_title : _course->course_code;
}

void TopicPerformanceDetailController::setRetaking(bool retaking)
{
    if (_retaking == retaking)
        return;
    _retaking = retaking;
    emit retakingChanged();
}

void TopicPerformanceDetailController::retake()
{
    // runRetake() dereferences both optionals unchecked, so they must be tested here. The flag is
    // raised before the coroutine starts, which makes a second tap return at this line.
    if (_retaking || !_course || !_topic)
        return;
    setRetaking(true);
    spawn(runRetake());
}

QCoro::Task<void> TopicPerformanceDetailController::runRetake()
{
    std::vector<QuestionAttempt> wrong;
    try {
        // OwnerGone is caught ahead of std::exception and rethrown, so that it is not handled as a
        // failed read: that handler touches members of the page.
        wrong = co_await guarded(this, QuestionAttemptDb().fetchFailAttemptsByCourseTopic(_course->id, _topic->id));
    } catch (const OwnerGone &) {
        throw;
    } catch (const std::exception &e) {
        qCWarning(lcProgress) << "Topic performance: the missed questions could not be read:" << e.what();
        setRetaking(false);
        MessageService::instance().showPage(kRetakeFailed);
        co_return;
    }
    // Lowered before the result is looked at, so that both the empty case and the pushed page
    // leave the button usable.
    setRetaking(false);
    if (wrong.empty()) {
        MessageService::instance().showPage(kNothingToRetake);
        co_return;
    }
    // A course without an exam content id passes 0. The list is moved into the dto, so it must not
    // be read after this line.
    RetakeExamDto dto(*_course, _course->exam_content_id.value_or(0), std::move(wrong), _topic);
    Router::instance().push(QStringLiteral("/prepare-retake-exam-page"), QVariant::fromValue(dto));
}

void TopicPerformanceDetailController::confirmClearHistory()
{
    if (!_course || !_topic || _clearing)
        return;
    spawn(runClear());
}

QCoro::Task<void> TopicPerformanceDetailController::runClear()
{
    // The page may go away while the question is open or the database works. What the deletion
    // needs is therefore copied before the first co_await, and members are reached only through
    // self once it has been tested.
    const QPointer<TopicPerformanceDetailController> self(this);
    const qint64 courseId = _course->id;
    const Topic topic = *_topic;
    auto asking = askToClearHistory(QStringLiteral("Clear topic history?"), topic.title);
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed)
        co_return;
    self->_clearing = true;
    emit self->clearingChanged();
    bool done = false;
    try {
        co_await QuestionAttemptDb().deleteByCourseTopic(courseId, topic.id);
        done = true;
    } catch (const std::exception &e) {
        qCWarning(lcProgress) << "Topic performance: clearing the topic history failed:" << e.what();
    }
    // Reported before self is tested: the answers are gone whether or not the page still exists.
    if (done)
        PerformanceHistory::instance().noteCleared(courseId);
    if (!self)
        co_return;
    if (!done) {
        self->_clearing = false;
        emit self->clearingChanged();
        MessageService::instance().showPage(kClearFailed);
        co_return;
    }
    // The page's tally is from before the clear: read the topic's figures again.
    std::optional<UserPerformance> fresh;
    // The deletion has already succeeded, so an error here is logged and not shown. A failed read
    // or a missing entry leaves fresh empty, and the tally becomes 0 attempts, 0 correct and the
    // topic's question count.
    try {
        std::vector<Topic> only { topic };
        const AnalyzeTopicsPerformance topicAnalysis(courseId, std::move(only));
        const IdMap<UserPerformance> tallies = co_await topicAnalysis.run();
        if (const UserPerformance *found = tallies.find(topic.id))
            fresh = *found;
    } catch (const std::exception &e) {
        qCWarning(lcProgress) << "Topic performance: the topic's figures could not be read again:" << e.what();
    }
    if (!self)
        co_return;
    // Whatever the reading gave, nothing of the topic is stored any more.
    self->_tally = fresh.value_or(UserPerformance(0, 0, topic.questions_count));
    emit self->tallyChanged();
    self->_clearing = false;
    emit self->clearingChanged();
    MessageService::instance().showPage(topic.title + QStringLiteral(" performance history cleared"));
}
