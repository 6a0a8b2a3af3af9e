/*
 * Sends one request for a topic's questions and turns the "data" array of the answer into Question
 * objects. Whatever cannot be read ends in an empty list, so a caller has a single case to test
 * for.
 */
#include "retrieve_topic_questions.h"

#include "core/init/app_settings.h"
#include "core/network/network_request.h"
#include "core/network/url.h"
#include "core/util/message_service.h"
#include "prepare/prepare_log.h"

#include <qcoro/qcorotask.h>

#include <memory>

QCoro::Task<std::vector<Question>> RetrieveTopicQuestions::run(Topic topic, int numberOfQuestions)
{
    const QString address = Url::listTopicQuestions(topic.id) + QStringLiteral("?number_of_questions=")
        + QString::number(numberOfQuestions);
    QCoro::Task<ServerResult<PlainAnswer>> request = NetworkRequest::getFor<PlainAnswer>(
        address, NetworkRequest::defaultTimeout, nullptr, AppSettings::topicQuestionsAnswerLimit());
    const ServerResult<PlainAnswer> result = co_await std::move(request);
    if (!result.ok())
        MessageService::instance().showGlobal(result.error);
    // Without an answer this is a null Json, which fails the is_object test below and so gives no
    // questions.
    Json answer = result.answer.value_or(Json());

    std::vector<Question> questions;
    try {
        if (!answer.is_object() || !answer.contains("data") || !answer["data"].is_array())
            co_return questions;
        for (Json element : answer["data"]) {
            // One element that is no object drops the whole batch, including the questions already
            // read.
            if (!element.is_object())
                co_return std::vector<Question> {};
            // Replaces any session id the server sent; it must be set before fromJson reads the
            // element.
            element["course_session_id"] = 0;
            questions.push_back(Question::fromJson(element));
        }
    } catch (const std::exception &error) {
        qCWarning(lcPrepare) << "The server's questions of topic" << topic.id << "cannot be read:" << error.what();
        co_return std::vector<Question> {};
    }
    co_return questions;
}
