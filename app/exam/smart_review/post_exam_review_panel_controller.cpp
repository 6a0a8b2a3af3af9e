/*
 * Turns the summary of the chosen subject into texts, chips and rows for QML, and into the
 * arguments of the pages its actions open. Changes of controller, subject or topics lead to
 * analyze(), which replaces the summary whole and announces it; the getters only read that
 * summary. The actions look up the subject again and answer with a message when there is nothing
 * to work on. Writing the review queue is the one asynchronous step, and its flag keeps a second
 * write from starting meanwhile.
 */
#include "post_exam_review_panel_controller.h"

#include "post_exam_review_analyzer.h"
#include "content/images/image_display.h"
#include "core/routes/router.h"
#include "core/util/message_service.h"
#include "exam/questions/question_image_handler.h"
#include "exam/session/exam_controller.h"
#include "exam/submission/mistake_review_queue.h"
#include "model/exam/exam.h"
#include "model/page_args/html_page_file.h"
#include "model/page_args/retake_exam_dto.h"
#include "model/page_args/select_practice_topic_arg.h"
#include "exam/exam_log.h"
#include "support/async.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>

namespace {

QString chip(const ReviewQuestionInsight &insight, bool withSeconds)
{
    QString text = QStringLiteral("Q%1").arg(insight.number);
    if (withSeconds)
        text += QStringLiteral(" . %1s").arg(insight.activity ? insight.activity->time_spent : 0);
    return text;
}

// Only the chips are capped, not the counts: 15 wrong questions give 12 chips while wrongCount()
// stays 15.
QStringList chips(const std::vector<ReviewQuestionInsight> &list, bool withSeconds)
{
    QStringList out;
    for (std::size_t i = 0; i < list.size() && i < std::size_t(PostExamReviewPanelController::maxChips); ++i)
        out << chip(list[i], withSeconds);
    return out;
}

// Builds the attempt record that both the retry page and the review queue take. A question without
// an entry in the answer book becomes an empty answer with 0 seconds, and the mark is 1 or 0 from
// the insight.
QuestionAttempt toQuestionAttempt(const ReviewQuestionInsight &insight, const Course &course)
{
    const QString answer = insight.activity && insight.activity->attempt ? *insight.activity->attempt : QString();
    const qint64 seconds = insight.activity ? insight.activity->time_spent : 0;
    QuestionAttempt attempt(course.id, insight.question->course_session_id, insight.question->id, answer,
                            std::chrono::seconds(seconds), insight.isCorrect ? 1 : 0);
    attempt.topic_id = insight.question->topic_id;
    return attempt;
}

}

PostExamReviewPanelController::PostExamReviewPanelController(QObject *parent)
    : QObject(parent)
{
}

PostExamReviewPanelController::~PostExamReviewPanelController() = default;

ExamController *PostExamReviewPanelController::controller() const
{
    return _controller;
}

void PostExamReviewPanelController::setController(ExamController *controller)
{
    if (_controller == controller)
        return;
    // Without this, topicsChanged of the former controller would still set off an analysis here.
    if (_controller)
        disconnect(_controller, nullptr, this, nullptr);
    _controller = controller;
    // The exam page reads its subjects' topics after it opens: the names come with them.
    if (_controller)
        connect(_controller, &ExamController::topicsChanged, this, [this](int index) {
            // Topics of another subject don't alter this summary, and before completion
            // componentComplete() will do the analysis anyway.
            if (_complete && index == _subjectIndex)
                analyze();
        });
    emit inputChanged();
    if (_complete)
        analyze();
}

// QML may set the index and the controller in either order while it builds the view. Neither
// setter analyses before completion, so the first analysis sees both.
void PostExamReviewPanelController::setSubjectIndex(int index)
{
    if (_subjectIndex == index)
        return;
    _subjectIndex = index;
    emit inputChanged();
    if (_complete)
        analyze();
}

void PostExamReviewPanelController::componentComplete()
{
    _complete = true;
    analyze();
}

// Null without a live controller or with an index outside its exam, such as the initial -1. A
// result that isn't null therefore also tells the actions that _controller can be used. It points
// into the controller's exam, so it is looked up anew instead of being stored.
const ExamCourse *PostExamReviewPanelController::subject() const
{
    if (!_controller || _subjectIndex < 0 || std::size_t(_subjectIndex) >= _controller->exam().exam_courses.size())
        return nullptr;
    return &_controller->exam().exam_courses[std::size_t(_subjectIndex)];
}

void PostExamReviewPanelController::analyze()
{
    const ExamCourse *course = subject();
    // With no subject an empty summary takes the place of the old one, so no insight keeps
    // pointing into a subject that is no longer shown.
    _summary = course ? PostExamReviewAnalyzer().analyze(*course) : PostExamReviewSummary();
    emit summaryChanged();
}

QString PostExamReviewPanelController::heroText() const
{
    if (const std::optional<ReviewTopicInsight> weakest = _summary.weakestTopic())
        return weakest->title + QStringLiteral(" cost the most marks. Start there, then retry missed questions.");
    return QStringLiteral("Good work here. Use the full review below to reinforce your confidence.");
}

QStringList PostExamReviewPanelController::wrongChips() const
{
    return chips(_summary.wrongQuestions, false);
}

QStringList PostExamReviewPanelController::unattemptedChips() const
{
    return chips(_summary.unattemptedQuestions, false);
}

QStringList PostExamReviewPanelController::slowChips() const
{
    return chips(_summary.slowQuestions, true);
}

QStringList PostExamReviewPanelController::correctButSlowChips() const
{
    return chips(_summary.correctButSlowQuestions, true);
}

// Follows the ranking of the analyzer: with 6 topics the top 4 get a row, while topicCount() still
// says 6.
QVariantList PostExamReviewPanelController::topicRows() const
{
    QVariantList rows;
    for (std::size_t i = 0; i < _summary.topicInsights.size() && i < std::size_t(maxTopicRows); ++i) {
        const ReviewTopicInsight &topic = _summary.topicInsights[i];
        rows << QVariantMap { { QStringLiteral("title"), topic.title },
                              { QStringLiteral("lost"), QStringLiteral("-%1").arg(topic.lostMarks) } };
    }
    return rows;
}

// Looks at the top-ranked topic only. When the subject has no record of it the result is none,
// even if a lower-ranked topic has one.
std::optional<Topic> PostExamReviewPanelController::weakTopic() const
{
    const std::optional<ReviewTopicInsight> weakest = _summary.weakestTopic();
    return weakest ? weakest->topic : std::nullopt;
}

bool PostExamReviewPanelController::hasWeakTopic() const
{
    return weakTopic().has_value();
}

bool PostExamReviewPanelController::hasStudyNote() const
{
    const std::optional<Topic> topic = weakTopic();
    return topic && topic->content && !topic->content->isEmpty();
}

void PostExamReviewPanelController::retryMissedQuestions()
{
    const ExamCourse *course = subject();
    const std::vector<ReviewQuestionInsight> retry = _summary.retryQuestions();
    if (!course || retry.empty()) {
        MessageService::instance().showGlobal(QStringLiteral("There are no missed questions to retry"));
        return;
    }
    std::optional<Topic> topic = weakTopic();
    // The retry doesn't depend on a known topic: a placeholder with id -1 gives the page a title
    // instead.
    if (!topic)
        topic = Topic(-1, course->course.id, QStringLiteral("Missed questions"));
    std::vector<QuestionAttempt> attempts;
    for (const ReviewQuestionInsight &insight : retry)
        attempts.push_back(toQuestionAttempt(insight, course->course));
    RetakeExamDto dto(course->course, _controller->exam().exam_content_id, std::move(attempts), topic,
                      QStringLiteral("Retry Missed Questions"),
                      QStringLiteral("Focus only on questions that cost you marks."));
    Router::instance().push(QStringLiteral("/prepare-retake-exam-page"), QVariant::fromValue(dto));
}

void PostExamReviewPanelController::practiceWeakestTopic()
{
    const ExamCourse *course = subject();
    const std::optional<Topic> topic = weakTopic();
    // Unlike the retry, practice needs a real topic record, so there is no placeholder here.
    if (!course || !topic) {
        MessageService::instance().showGlobal(QStringLiteral("No weak topic was detected for this subject"));
        return;
    }
    SelectPracticeTopicArg arg(_controller->exam().exam_content_id, course->course);
    arg.addTopic(*topic);
    Router::instance().push(QStringLiteral("/prepare-topic-practice-page"), QVariant::fromValue(arg));
}

void PostExamReviewPanelController::addToReviewQueue()
{
    if (_addingToQueue)
        return;
    std::vector<ReviewQuestionInsight> candidates = _summary.queueCandidates();
    if (!subject() || candidates.empty()) {
        MessageService::instance().showGlobal(QStringLiteral("There are no questions to add to review"));
        return;
    }
    // Set before the write starts: if the write ended without suspending, setting it afterwards
    // would leave it true for good and block later calls.
    setAddingToQueue(true);
    spawn(writeQueue(std::move(candidates)));
}

// The caller has checked that the subject exists. What is needed from the subject and the insights
// is gathered into records before the first suspension, because the panel and the exam may change
// or go while the queue is written.
QCoro::Task<void> PostExamReviewPanelController::writeQueue(std::vector<ReviewQuestionInsight> candidates)
{
    const QPointer<PostExamReviewPanelController> guard(this);
    const ExamCourse &course = *subject();
    const qint64 examContentId = _controller->exam().exam_content_id;
    std::vector<MistakeReviewAttemptRecord> records;
    for (const ReviewQuestionInsight &insight : candidates)
        records.push_back(
            MistakeReviewAttemptRecord { toQuestionAttempt(insight, course.course), *insight.question, examContentId });
    // Counted now, as the records are moved away below.
    const int count = int(records.size());
    bool written = true;
    try {
        co_await MistakeReviewQueue::instance().recordQuestionAttempts(std::move(records), true);
    } catch (const AppError &e) {
        written = false;
        qCWarning(lcExam) << "Smart review: the questions were not queued:" << e.message();
    } catch (const std::exception &e) {
        written = false;
        qCWarning(lcExam) << "Smart review: the questions were not queued:" << e.what();
    }
    // The panel may have been destroyed during the wait; then there is no flag to reset, and no
    // message is shown.
    if (!guard)
        co_return;
    // Cleared after a failure as well, so that the learner can try again.
    setAddingToQueue(false);
    MessageService::instance().showGlobal(
        written ? QStringLiteral("%1 questions added to review queue").arg(count)
                : QStringLiteral("Unable to add these questions to the review queue. Please try again."));
}

void PostExamReviewPanelController::askTutor()
{
    Router::instance().push(QStringLiteral("/study-coach"));
}

QString PostExamReviewPanelController::studyNoteImagePath(qint64 examContentId, qint64 topicId, const QString &source,
                                                          const QString &alt)
{
    const QString name = QuestionImageHandler::getImageUrl(source, alt);
    // The topic prefix keeps equally named images of different topics apart: "fig.png" in topic 17
    // becomes "topic17_fig.png". The name is filled in last, since a "%1" inside it would be
    // replaced by a later arg().
    return ImageDisplay::make(examContentId, QStringLiteral("topic%1_%2").arg(topicId).arg(name)).path();
}

void PostExamReviewPanelController::readRelatedMaterial()
{
    const ExamCourse *course = subject();
    const std::optional<Topic> topic = weakTopic();
    // hasStudyNote() also covers the topic: it is true only when weakTopic() has one with content,
    // which allows the dereferences below.
    if (!course || !hasStudyNote()) {
        MessageService::instance().showGlobal(
            QStringLiteral("No related study material is available for this topic yet"));
        return;
    }
    const qint64 examContentId = _controller->exam().exam_content_id;
    const QString content = *topic->content;
    const qint64 topicId = topic->id;
    // The note page takes the record shared, as every caller hands it over.
    auto page = std::make_shared<HtmlPageFile>();
    page->title = topic->title;
    page->type = HtmlPageType::study_note;
    page->subtitle = course->course.course_title ? *course->course.course_title : course->course.course_code;
    // The text is already at hand, so the loader delivers it at once. Both callbacks capture
    // values rather than the panel, so they keep working after it is gone.
    page->loader = [content](QObject *, HtmlPageFile::LoadingCallback, HtmlPageFile::HtmlCallback setHtml) {
        setHtml(content);
    };
    page->imageResolver = [examContentId, topicId](const QString &source, const QString &alt) {
        return studyNoteImagePath(examContentId, topicId, source, alt);
    };
    Router::instance().push(QStringLiteral("/display-html-page"), QVariant::fromValue(page));
}

void PostExamReviewPanelController::setAddingToQueue(bool adding)
{
    if (_addingToQueue == adding)
        return;
    _addingToQueue = adding;
    emit addingToQueueChanged();
}
