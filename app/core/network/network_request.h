#pragma once

#include "base_response.h"
#include "model/json/json_fields.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QNetworkAccessManager;
class QNetworkRequest;

// The outcome of one awaited server call: the decoded envelope when the server answered and its
// `success` was true, else the one sentence for the learner (a failed connection, a time-out, the
// server's own message, an answer that cannot be read).
template <typename T>
struct ServerResult
{
    std::optional<BaseResponse<T>> response;
    QString error;
    int status = 0; // the HTTP status of an answer; 0 without one

    bool ok() const { return response.has_value(); }
};

// Marks an awaited call to a server whose answer is not the envelope (a bare list, an answer with
// its own `ok`): no envelope is read.
struct PlainAnswer
{
};

// The outcome of an awaited call that reads no envelope: the decoded answer of a success status
// as the server sent it, else the one sentence for the learner.
template <>
struct ServerResult<PlainAnswer>
{
    std::optional<Json> answer;
    QString error;
    int status = 0; // the HTTP status of an answer; 0 without one

    bool ok() const { return answer.has_value(); }
};

// The one JSON client of both servers. Every request is awaited and gives its outcome as a
// ServerResult: the decoded answer, or one sentence for the learner. Nothing is retried, cached or
// queued; the outcome arrives on the UI thread.
//
// TLS is always verified the standard way; a plain "http" address is accepted for loopback hosts
// only (local stand-in servers). Redirects are never followed: a 3xx answer is a failure with the
// connection sentence, logged with its target. An answer is read up to a byte limit (a JSON
// answer: AppSettings::jsonAnswerLimit(), unless the call gives its own): one that announces or
// reaches more is aborted, logged without its body, and fails with tooLargeText. Answers are
// decoded and parsed off the UI thread. When an owner is given and is destroyed while the request is under
// way, the reply is aborted and the awaiting coroutine ends with OwnerGone.
class NetworkRequest
{
public:
    static constexpr std::chrono::milliseconds defaultTimeout { 30000 };
    static inline const QString appVersion = QStringLiteral("2027");
    static inline const QString timedOutText = QStringLiteral("The request timed out. Please try again.");
    static inline const QString connectionText =
        QStringLiteral("Unable to connect. Please check your connection and try again.");
    static inline const QString tooLargeText =
        QStringLiteral("The server's answer was too large to read. Please try again later.");

    // What the learner is told of an answered call once `read` has taken the envelope: the
    // result's own sentence, the connection sentence when `read` cannot take the answer (it
    // throws, as an envelope that cannot be decoded fails), or nothing when it took it.
    template <typename T, typename Read>
    static std::optional<QString> failureOf(const ServerResult<T> &result, Read &&read)
    {
        if (!result.ok())
            return result.error;
        try {
            read(*result.response);
        } catch (...) {
            return connectionText;
        }
        return std::nullopt;
    }

    // POSTs the caller's fields followed by `partner` and `app_version` (a caller's own value of
    // either is replaced in place); GETs the address as given (the caller writes every query key).
    // T is the type of the envelope's `data`; T = PlainAnswer reads no envelope and gives the
    // answer of a success status as it came. maxBytes replaces the answer limit. No body is ever
    // traced.
    template <typename T = Json>
    static QCoro::Task<ServerResult<T>>
    postFor(QString url, Json params, std::chrono::milliseconds timeout = defaultTimeout,
            const QObject *owner = nullptr, std::optional<qint64> maxBytes = std::nullopt)
    {
        return awaitResult<T>(Method::Post, std::move(url), std::move(params), timeout, owner, maxBytes);
    }
    template <typename T = Json>
    static QCoro::Task<ServerResult<T>> getFor(QString url, std::chrono::milliseconds timeout = defaultTimeout,
                                               const QObject *owner = nullptr,
                                               std::optional<qint64> maxBytes = std::nullopt)
    {
        return awaitResult<T>(Method::Get, std::move(url), Json(nullptr), timeout, owner, maxBytes);
    }

    // The exact bytes of a POST body for these fields.
    static QByteArray postBody(const Json &params);

    // Answer bytes as text, by the charset of the Content-Type header; without one, UTF-8 for
    // "application/json" and ISO-8859-1 for anything else. None for a charset we cannot decode.
    static std::optional<QString> decodeBody(const QByteArray &contentType, const QByteArray &bytes);

    // Whether the client may talk to this address: https, or http to a loopback host.
    static bool isAllowedAddress(const QUrl &url);

    // The rules of every request the program makes: no redirect followed, the TLS peer verified,
    // HTTP/1.1 only (the HTTP/2 code of the Qt 6.4 this runs on has known faults).
    static void applyTransportRules(QNetworkRequest &request);

    // The process-wide network access of the UI thread (made on first use, deleted as the
    // application object begins to go, while it still stands).
    static QNetworkAccessManager &accessManager();

private:
    // Tests reach the request engine under the awaited forms through its callbacks.
    friend class TestNetworkRequest;

    enum class Method { Get, Post };

    // The engine reports through callbacks: the loading flag (true first, false last, once each),
    // a failure callback that receives one sentence for the learner, and a success callback with
    // the decoded envelope; all run on the UI thread.
    using LoadingCallback = std::function<void(bool)>;
    using FailCallback = std::function<void(const QString &)>;
    using ResponseHandler = std::function<void(const Json &)>;
    // The HTTP status of an answer, reported as soon as one arrived (before any other callback).
    using StatusCallback = std::function<void(int status)>;
    template <typename T>
    using Callback = std::function<void(const BaseResponse<T> &)>;

    // POSTs the caller's fields followed by `partner` and `app_version` (a caller's own value of
    // either is replaced in place). Gives the decoded answer after a success status (also when the
    // envelope's `success` is false), an empty object otherwise. No body is ever traced.
    template <typename T = Json>
    static QCoro::Task<Json> post(QString url, Json params, LoadingCallback isLoading, FailCallback onFail,
                                  Callback<T> callback = {}, ResponseHandler responseHandler = {},
                                  std::chrono::milliseconds timeout = defaultTimeout, const QObject *owner = nullptr,
                                  std::optional<qint64> maxBytes = std::nullopt)
    {
        return run(Method::Post, std::move(url), std::move(params), std::move(isLoading), std::move(onFail),
                   envelopeStep<T>(std::move(callback)), std::move(responseHandler), timeout, owner, {}, maxBytes);
    }

    // GETs the address as given (the caller writes every query key). Gives the decoded answer
    // after a success status when a responseHandler took it or the envelope succeeded; null
    // otherwise. A responseHandler, when given, is the only callback served on success. onStatus,
    // when given, learns the status of the answer (a caller that tells a server's refusal from a
    // failed connection).
    template <typename T = Json>
    static QCoro::Task<Json> get(QString url, LoadingCallback isLoading, FailCallback onFail, Callback<T> callback = {},
                                 ResponseHandler responseHandler = {},
                                 std::chrono::milliseconds timeout = defaultTimeout, const QObject *owner = nullptr,
                                 StatusCallback onStatus = {}, std::optional<qint64> maxBytes = std::nullopt)
    {
        return run(Method::Get, std::move(url), Json(nullptr), std::move(isLoading), std::move(onFail),
                   envelopeStep<T>(std::move(callback)), std::move(responseHandler), timeout, owner,
                   std::move(onStatus), maxBytes);
    }

    // Serves the envelope of a success answer: gives the failure message when `success` is not
    // true, else calls the callback and gives none. Throws when the envelope cannot be decoded.
    using EnvelopeStep = std::function<std::optional<QString>(const Json &)>;

    template <typename T>
    static EnvelopeStep envelopeStep(Callback<T> callback)
    {
        if (!callback)
            return {};
        return [callback = std::move(callback)](const Json &value) -> std::optional<QString> {
            const BaseResponse<T> response = BaseResponse<T>::fromJson(value);
            if (!response.success)
                return response.message;
            callback(response);
            return std::nullopt;
        };
    }

    // The callbacks fill the shared result; they are made here, outside any coroutine.
    template <typename T>
    static QCoro::Task<Json> startForResult(Method method, QString url, Json params,
                                            std::shared_ptr<ServerResult<T>> result, std::chrono::milliseconds timeout,
                                            const QObject *owner, std::optional<qint64> maxBytes)
    {
        FailCallback onFail = [result](const QString &text) { result->error = text; };
        StatusCallback onStatus = [result](int status) { result->status = status; };
        if constexpr (std::is_same_v<T, PlainAnswer>) {
            // The answer is what run gives back (awaitResult moves it in); the handler only marks
            // that it was taken.
            ResponseHandler keep = [result](const Json &) { result->answer.emplace(); };
            return run(
                method, std::move(url), std::move(params), [](bool) {}, std::move(onFail), {}, std::move(keep), timeout,
                owner, std::move(onStatus), maxBytes);
        } else {
            Callback<T> onSuccess = [result](const BaseResponse<T> &response) { result->response = response; };
            return run(
                method, std::move(url), std::move(params), [](bool) {}, std::move(onFail),
                envelopeStep<T>(std::move(onSuccess)), {}, timeout, owner, std::move(onStatus), maxBytes);
        }
    }

    template <typename T>
    static QCoro::Task<ServerResult<T>> awaitResult(Method method, QString url, Json params,
                                                    std::chrono::milliseconds timeout, const QObject *owner,
                                                    std::optional<qint64> maxBytes)
    {
        auto result = std::make_shared<ServerResult<T>>();
        QCoro::Task<Json> call =
            startForResult<T>(method, std::move(url), std::move(params), result, timeout, owner, maxBytes);
        Json answer = co_await std::move(call);
        ServerResult<T> outcome = std::move(*result);
        if constexpr (std::is_same_v<T, PlainAnswer>) {
            if (outcome.answer)
                outcome.answer = std::move(answer);
        }
        co_return outcome;
    }

    static QCoro::Task<Json> run(Method method, QString url, Json params, LoadingCallback isLoading,
                                 FailCallback onFail, EnvelopeStep envelope, ResponseHandler responseHandler,
                                 std::chrono::milliseconds timeout, const QObject *owner, StatusCallback onStatus = {},
                                 std::optional<qint64> maxBytes = std::nullopt);
};
