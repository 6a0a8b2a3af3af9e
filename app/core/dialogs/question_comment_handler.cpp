#include "question_comment_handler.h"

#include "core/network/network_request.h"
#include "core/network/url.h"
#include "core/util/message_service.h"
#include "model/json/json_fields.h"
#include "model/record_helpers.h"

#include <qcoro/qcorotask.h>

QCoro::Task<void> QuestionCommentHandler::sendComment(qint64 questionId, QString comment, std::optional<QString> name,
                                                      std::function<void(bool)> isLoading, const QObject *owner)
{
    Json body = Json::object();
    body["comment"] = comment.toStdString();
    body["reference"] = ::generateReference().toStdString();
    body["name"] = name ? Json(name->toStdString()) : Json(nullptr);
    // An answer whose `success` is false reaches the failure callback with its message.
    QCoro::Task<Json> request = NetworkRequest::post<Json>(
        Url::storeQuestionComment(questionId), std::move(body), std::move(isLoading),
        [](const QString &text) { MessageService::instance()->showGlobal(text); },
        [](const BaseResponse<Json> &) { MessageService::instance()->showGlobal(QStringLiteral("Comment recorded successfully")); },
        {}, true, NetworkRequest::defaultTimeout, owner);
    const Json answer = co_await std::move(request);
    Q_UNUSED(answer);
}
