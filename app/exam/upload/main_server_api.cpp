/*
 * Picks the address for each exchange and hands it to NetworkRequest. Only the result upload
 * awaits its answer here, because it may have to add a sentence to a failure; the other two pass
 * the request's own task straight on.
 */
#include "main_server_api.h"

#include "core/network/network_request.h"
#include "core/network/url.h"

QCoro::Task<ServerResult<Json>> MainServerApi::uploadExamResult(Json body, bool individual)
{
    const QString url = individual ? Url::uploadIndividualExamResult() : Url::uploadExamResult();
    // The body carries the learner's details; the client never traces a body.
    QCoro::Task<ServerResult<Json>> request = NetworkRequest::postFor<Json>(url, std::move(body));
    ServerResult<Json> result = co_await std::move(request);
    // A failure that brings its own sentence keeps it; the general text only fills an empty one.
    if (!result.ok() && result.error.isEmpty())
        result.error = uploadFailedText;
    co_return result;
}

QCoro::Task<ServerResult<PlainAnswer>> MainServerApi::fetchExamLaunch(QString reference)
{
    return NetworkRequest::getFor<PlainAnswer>(Url::examLaunch(reference));
}

QCoro::Task<ServerResult<Json>> MainServerApi::showEvent(QString eventCode)
{
    Json body = Json::object();
    body["event_code"] = eventCode.toStdString();
    return NetworkRequest::postFor<Json>(Url::showEvent(), std::move(body));
}
