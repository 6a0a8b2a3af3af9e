#pragma once

#include "base_response.h"
#include "model/json/json_fields.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>
#include <type_traits>

class QNetworkAccessManager;
class QNetworkReply;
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
// reaches more is aborted, logged without its body, and fails with tooLargeText, as does one whose
// JSON holds more values than parseJson takes (logged with the reason). Answers are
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

    // Asks for the answer as the server holds it (Accept-Encoding: identity), for an answer that is
    // read as it arrives up to a byte limit: Qt decodes an answer encoded for the transfer (gzip,
    // deflate) ahead of what is read, so a limit would count only what decoding has given, and the
    // bytes that arrive would count for nothing. An answer encoded all the same is refused at its
    // headers (isEncoded).
    static void askUnencoded(QNetworkRequest &request);
    // Whether the answer's headers say it is encoded for the transfer (a Content-Encoding other
    // than identity).
    static bool isEncoded(const QNetworkReply &reply);
    // Whether `error` (of errorOccurred) is Qt refusing to decode the answer. Qt refuses an
    // answer encoded for the transfer that decodes past the request's
    // decompressedSafetyCheckThreshold at a ratio no honest answer has (1 GiB of zeros sent as
    // 1 MB), or that is not a stream it can decode, with a content error, and tells the two apart
    // by nothing; then it neither finishes the reply nor leaves its connection, taking the rest
    // of the answer for as long as the server sends. An answer of a 4xx status is refused the
    // same way; Qt gives some of those statuses the same error as they end, told apart by its
    // text.
    static bool isDecodingRefused(const QNetworkReply &reply, int error);
    // Ends a reply that Qt has refused to decode (isDecodingRefused): it finishes, and its
    // connection is closed.
    static void endRefusedDecoding(QNetworkReply *reply);

    // How many bytes of an answer Qt holds before the program has read them: the transfer pauses
    // there, so that an answer past its limit is not taken in whole before it is refused.
    static constexpr qint64 readBufferBytes = 256 * 1024;
    // What is read of an answer's body as it arrives, up to its limit in bytes.
    struct BodyWatch
    {
        QByteArray body;
        qint64 limit = 0;
        bool tooLarge = false;
        // The answer came encoded for the transfer (askUnencoded) and was refused at its headers.
        bool encoded = false;
        // Qt stopped decoding the answer (endRefusedDecoding); tooLarge is set as well.
        bool decodingRefused = false;
    };
    // Reads the body into `watch` as it arrives, with a small read buffer (the transfer pauses
    // until it is read), and aborts the reply once it announces or brings more than the limit,
    // so that an answer past its limit is never taken in whole, or comes encoded for the transfer
    // when its request asked for none (askUnencoded); the answer of any other request is read as
    // Qt decodes it, the limit counting the decoded bytes, and one that Qt stops decoding ends
    // at once as too large (isDecodingRefused). The handlers live as long as `handlers`.
    static void watchBody(QNetworkReply *reply, const QObject *handlers, std::shared_ptr<BodyWatch> watch);

    // The process-wide network access of the UI thread (made on first use, deleted as the
    // application object begins to go, while it still stands).
    static QNetworkAccessManager &accessManager();

private:
    enum class Method { Get, Post };

    // How one exchange ended before any envelope is read: the decoded answer of a success
    // status, else the one sentence for the learner; the HTTP status of any answer (0 without
    // one).
    struct Answer
    {
        std::optional<Json> value;
        QString error;
        int status = 0;
    };

    static QCoro::Task<Answer> send(Method method, QString url, Json params, std::chrono::milliseconds timeout,
                                    const QObject *owner, std::optional<qint64> maxBytes);

    // Reads the envelope of a success answer (none for PlainAnswer): an envelope whose `success`
    // is not true gives its message, one that cannot be decoded the connection sentence.
    template <typename T>
    static QCoro::Task<ServerResult<T>> awaitResult(Method method, QString url, Json params,
                                                    std::chrono::milliseconds timeout, const QObject *owner,
                                                    std::optional<qint64> maxBytes)
    {
        QCoro::Task<Answer> sending = send(method, std::move(url), std::move(params), timeout, owner, maxBytes);
        Answer answer = co_await std::move(sending);
        ServerResult<T> result;
        result.status = answer.status;
        result.error = std::move(answer.error);
        if constexpr (std::is_same_v<T, PlainAnswer>) {
            // The answer is handed on by move: a large one is not copied on the UI thread.
            result.answer = std::move(answer.value);
        } else if (answer.value) {
            try {
                BaseResponse<T> response = BaseResponse<T>::fromJson(*answer.value);
                if (response.success)
                    result.response = std::move(response);
                else
                    result.error = response.message;
            } catch (...) {
                result.error = connectionText;
            }
        }
        co_return result;
    }
};
