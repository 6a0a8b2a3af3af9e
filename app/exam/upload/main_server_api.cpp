#include "main_server_api.h"

#include "core/network/network_request.h"
#include "core/network/url.h"

#include <memory>

QCoro::Task<MainServerReply> MainServerApi::uploadExamResult(Json body, bool individual, LoadingCallback isLoading)
{
    if (!isLoading)
        isLoading = [](bool) {};
    const QString url = individual ? Url::uploadIndividualExamResult() : Url::uploadExamResult();
    isLoading(true);
    // The body carries the learner's details; the client never traces a body.
    QCoro::Task<ServerResult<Json>> request = NetworkRequest::postFor<Json>(url, std::move(body));
    const ServerResult<Json> result = co_await std::move(request);
    isLoading(false);
    MainServerReply outcome;
    outcome.success = result.ok();
    if (result.ok())
        outcome.message = result.response->message;
    else
        outcome.message = result.error.isEmpty() ? QStringLiteral("Unable to upload exam result.") : result.error;
    co_return outcome;
}

QCoro::Task<ExamLaunchAnswer> MainServerApi::fetchExamLaunch(QString reference)
{
    QCoro::Task<ServerResult<PlainAnswer>> request = NetworkRequest::getFor<PlainAnswer>(Url::examLaunch(reference));
    const ServerResult<PlainAnswer> result = co_await std::move(request);
    ExamLaunchAnswer outcome;
    if (result.answer)
        outcome.body = std::make_shared<const Json>(*result.answer);
    outcome.failure = result.error;
    outcome.status = result.status;
    co_return outcome;
}

QCoro::Task<EventLookupAnswer> MainServerApi::showEvent(QString eventCode, LoadingCallback isLoading)
{
    if (!isLoading)
        isLoading = [](bool) {};
    Json body = Json::object();
    body["event_code"] = eventCode.toStdString();
    isLoading(true);
    QCoro::Task<ServerResult<Json>> request = NetworkRequest::postFor<Json>(Url::showEvent(), std::move(body));
    const ServerResult<Json> result = co_await std::move(request);
    isLoading(false);
    EventLookupAnswer outcome;
    if (result.ok()) {
        outcome.success = true;
        if (result.response->data)
            outcome.data = std::make_shared<const Json>(*result.response->data);
    } else {
        outcome.failure = result.error;
    }
    co_return outcome;
}
