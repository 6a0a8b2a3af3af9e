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
