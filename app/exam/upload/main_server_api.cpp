#include "main_server_api.h"

#include "core/network/network_request.h"
#include "core/network/url.h"

#include <memory>

QCoro::Task<MainServerReply> MainServerApi::uploadExamResult(Json body, bool individual, LoadingCallback isLoading)
{
    auto reply = std::make_shared<MainServerReply>();
    reply->message = QStringLiteral("Unable to upload exam result.");
    NetworkRequest::FailCallback onFail = [reply](const QString &text) {
        reply->success = false;
        reply->message = text;
    };
    NetworkRequest::Callback<Json> onSuccess = [reply](const BaseResponse<Json> &response) {
        reply->success = true;
        reply->message = response.message;
    };
    if (!isLoading)
        isLoading = [](bool) {};
    const QString url = individual ? Url::uploadIndividualExamResult() : Url::uploadExamResult();
    // The body carries the learner's details: it is never traced.
    auto request = NetworkRequest::post<Json>(url, std::move(body), std::move(isLoading), std::move(onFail),
                                              std::move(onSuccess), {}, false);
    co_await std::move(request);
    MainServerReply outcome = *reply;
    co_return outcome;
}

QCoro::Task<ExamLaunchAnswer> MainServerApi::fetchExamLaunch(QString reference)
{
    auto answer = std::make_shared<ExamLaunchAnswer>();
    NetworkRequest::FailCallback onFail = [answer](const QString &text) { answer->failure = text; };
    NetworkRequest::ResponseHandler onBody = [answer](const Json &value) { answer->body = std::make_shared<const Json>(value); };
    NetworkRequest::StatusCallback onStatus = [answer](int status) { answer->status = status; };
    auto request = NetworkRequest::get<Json>(Url::examLaunch(reference), [](bool) {}, std::move(onFail), {},
                                             std::move(onBody), NetworkRequest::defaultTimeout, nullptr,
                                             std::move(onStatus));
    co_await std::move(request);
    ExamLaunchAnswer outcome = *answer;
    co_return outcome;
}

QCoro::Task<EventLookupAnswer> MainServerApi::showEvent(QString eventCode, LoadingCallback isLoading)
{
    auto answer = std::make_shared<EventLookupAnswer>();
    NetworkRequest::FailCallback onFail = [answer](const QString &text) { answer->failure = text; };
    NetworkRequest::Callback<Json> onSuccess = [answer](const BaseResponse<Json> &response) {
        answer->success = true;
        if (response.data)
            answer->data = std::make_shared<const Json>(*response.data);
    };
    if (!isLoading)
        isLoading = [](bool) {};
    Json body = Json::object();
    body["event_code"] = eventCode.toStdString();
    auto request = NetworkRequest::post<Json>(Url::showEvent(), std::move(body), std::move(isLoading), std::move(onFail),
                                              std::move(onSuccess));
    co_await std::move(request);
    EventLookupAnswer outcome = *answer;
    co_return outcome;
}
