/*
 * Fetches extra questions for one topic and turns them into a one-subject exam set-up. The topic,
 * course and number are set first; getQuestions() then marks the dialog as started and triggers
 * loadPage(), which awaits the questions, builds the ExamPrepareDto and changes the route. An
 * empty fetch stops before done(), so the inputs stay ready for another press.
 */
#include "retrieve_topic_questions_controller.h"

#include "retrieve_topic_questions.h"

#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/util/message_service.h"
#include "model/exam/exam_course.h"
#include "model/page_args/exam_prepare_dto.h"
#include "prepare/prepare_log.h"
#include "prepare/prepare_variant.h"
#include "support/async.h"

#include <QUrl>
#include <qcoro/qcorotask.h>

RetrieveTopicQuestionsController::RetrieveTopicQuestionsController(QObject *parent)
    : PageController(parent)
{
}

QVariant RetrieveTopicQuestionsController::topicValue() const
{
    return _topic ? QVariant::fromValue(*_topic) : QVariant();
}

void RetrieveTopicQuestionsController::setTopic(const QVariant &value)
{
    // A value that holds no Topic is ignored and the former topic stays, so once set, _topic is
    // never emptied again.
    std::optional<Topic> topic = variantRecord<Topic>(value);
    if (!topic)
        return;
    _topic = std::move(topic);
    emit inputChanged();
}

QVariant RetrieveTopicQuestionsController::courseValue() const
{
    return _course ? QVariant::fromValue(*_course) : QVariant();
}

void RetrieveTopicQuestionsController::setCourse(const QVariant &value)
{
    std::optional<Course> course = variantRecord<Course>(value);
    if (!course)
        return;
    _course = std::move(course);
    emit inputChanged();
}

void RetrieveTopicQuestionsController::setExamContentId(int id)
{
    if (_examContentId == id)
        return;
    _examContentId = id;
    emit inputChanged();
}

void RetrieveTopicQuestionsController::setNumberOfQuestions(int number)
{
    // Zero and negative numbers are ignored: with 20 set, a call with 0 leaves 20 and emits
    // nothing.
    if (_numberOfQuestions == number || number <= 0)
        return;
    _numberOfQuestions = number;
    emit numberOfQuestionsChanged();
}

QVariantList RetrieveTopicQuestionsController::choices()
{
    QVariantList items;
    for (int count : { 5, 10, 20, 30, 40, 50 })
        items << QVariantMap { { QStringLiteral("value"), count },
                               { QStringLiteral("label"), QString::number(count) } };
    return items;
}

void RetrieveTopicQuestionsController::getQuestions()
{
    if (loading() || !_topic || !_course)
        return;
    // canLoad() is false until this flag is set, so it has to come before reload().
    _started = true;
    reload();
}

QCoro::Task<void> RetrieveTopicQuestionsController::loadPage()
{
    // Copied before the await, because setTopic() may replace the member while the request runs.
    const Topic topic = *_topic;
    std::vector<Question> questions = co_await guarded(this, RetrieveTopicQuestions().run(topic, _numberOfQuestions));
    if (questions.empty()) {
        MessageService::instance().showGlobal(QStringLiteral("Questions not available, please try again later"));
        co_return;
    }
    const Course course = *_course;
    // The subject's size is the number that arrived, not the number asked for: 12 questions for a
    // request of 20 make a subject of 12. It is read before the vector is moved away.
    ExamCourse subject = ExamCourse::required(qint64(questions.size()), course);
    subject.questions = std::move(questions);
    subject.topics = std::vector<qint64> { topic.id };
    QString username = QStringLiteral("User");
    if (AppState::isInstalled()) {
        const auto &user = AppState::instance().user;
        if (user && !user->username.isEmpty())
            username = user->username;
    }
    // The course's own exam content wins; _examContentId serves only when the course names none.
    auto dto = std::make_shared<ExamPrepareDto>(course.exam_content_id.value_or(_examContentId),
                                                std::vector<ExamCourse> { std::move(subject) }, username);
    // From here on only locals are used, so nothing below depends on the dialog's members after it
    // was told to close.
    emit done();
    // Back to the topic choice by name (the range page goes), then the set-up. A range page opened
    // straight from elsewhere (the smart review) has no topic choice under it: only it goes.
    Router *router = &Router::instance();
    const QString topicChoice = QStringLiteral("/select-practice-topic-page");
    if (router->routeNames().contains(topicChoice))
        router->popUntil(topicChoice);
    else if (router->currentRouteName() == QLatin1String("/prepare-topic-practice-page"))
        router->pop();
    router->push(QStringLiteral("/prepare-external-exam-page"), QVariant::fromValue(dto));
}
