/*
 * Posts one comment as JSON, shows the outcome itself and then hands the result back, so a caller
 * that showed the error too would repeat it.
 */
#include "question_comment_handler.h"

#include "core/network/network_request.h"
#include "core/network/url.h"
#include "core/util/message_service.h"
#include "model/json/json_fields.h"
#include "model/record_helpers.h"

#include <qcoro/qcorotask.h>

QCoro::Task<ServerResult<Json>> QuestionCommentHandler::sendComment(qint64 questionId, QString comment,
                                                                    std::optional<QString> name, const QObject *owner)
{
    Json body = Json::object();
    body["comment"] = comment.toStdString();
    body["reference"] = ::generateReference().toStdString();
    // No name is sent as JSON null, while a name that is present but empty is sent as "".
    body["name"] = name ? Json(name->toStdString()) : Json(nullptr);
    QCoro::Task<ServerResult<Json>> request = NetworkRequest::postFor<Json>(
        Url::storeQuestionComment(questionId), std::move(body), NetworkRequest::defaultTimeout, owner);
    // The coroutine is suspended here until the answer arrives; the message below therefore
    // appears before the awaiting caller goes on.
    ServerResult<Json> result = co_await std::move(request);
    // An answer whose `success` is false comes back with its message as the error.
    MessageService::instance().showGlobal(result.ok() ? QStringLiteral("Comment recorded successfully") : result.error);
    co_return result;
}
