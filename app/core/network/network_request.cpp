#include "network_request.h"

#include "core/core_log.h"
#include "core/network/reply_ptr.h"
#include "core/partners/partner_params.h"
#include "model/json/json_fields.h"
#include "support/errors.h"
#include "support/timers.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QStringDecoder>
#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorotask.h>

#include <memory>

namespace {

// How one exchange with a server ended.
struct Exchange
{
    enum class End { Answered, TimedOut, Failed, Redirected, OwnerGone };
    End end = End::Failed;
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// The failures inside a request that give the time-out sentence or the connection sentence.
class TimedOut : public std::exception { };
class ExchangeFailed : public std::exception { };

QCoro::Task<Exchange> exchange(QUrl url, QByteArray method, QByteArray body, std::chrono::milliseconds timeout,
                               const QObject *owner)
{
    Exchange out;
    const QPointer<const QObject> ownerGuard(owner);

    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Content-Type", "application/json");
    NetworkRequest::applyTransportRules(request);

    QNetworkAccessManager &manager = NetworkRequest::accessManager();
    ReplyPtr reply(
        method == "POST" ? manager.post(request, body) : manager.get(request));
    QNetworkReply *raw = reply.get();

    auto timedOut = std::make_shared<bool>(false);
    std::unique_ptr<Timer> timer(TimerFactory::instance().createTimer(nullptr));
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &Timer::timeout, raw, [raw, timedOut] {
        *timedOut = true;
        raw->abort();
    });
    timer->start(timeout);
    if (owner)
        QObject::connect(owner, &QObject::destroyed, raw, [raw] { raw->abort(); });

    co_await raw;
    timer->stop();

    if (owner && !ownerGuard) {
        out.end = Exchange::End::OwnerGone;
        co_return out;
    }
    if (*timedOut) {
        out.end = Exchange::End::TimedOut;
        co_return out;
    }
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int error = raw->error();
    // Errors below 200 are transport failures (connection, TLS, proxy); above they only name the
    // HTTP status that came back.
    if (!status.isValid() || (error > 0 && error < 200)) {
        qCDebug(lcCore) << "exchange failed:" << raw->errorString();
        out.end = Exchange::End::Failed;
        co_return out;
    }
    out.status = status.toInt();
    if (out.status >= 300 && out.status <= 399) {
        const QUrl target = url.resolved(QUrl::fromEncoded(raw->rawHeader("Location")));
        qCWarning(lcCore).noquote() << method << url.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)
                                       << "answered" << out.status << "redirecting to"
                                       << target.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)
                                       << "- not followed";
        out.end = Exchange::End::Redirected;
        co_return out;
    }
    out.end = Exchange::End::Answered;
    out.contentType = raw->rawHeader("Content-Type");
    out.body = raw->readAll();
    co_return out;
}

bool isSuccessStatus(int status)
{
    return status >= 200 && status <= 299;
}

QString decodeOrFail(const Exchange &answer)
{
    const std::optional<QString> text = NetworkRequest::decodeBody(answer.contentType, answer.body);
    if (!text)
        throw ExchangeFailed();
    return *text;
}

// The failure text of a POST answered with a failure status.
QString postFailureText(const QString &text)
{
    Json value;
    try {
        value = parseJson(text);
    } catch (const JsonFormatError &) {
        return NetworkRequest::connectionText;
    }
    if (value.is_null())
        value = Json::object();
    if (!value.is_object())
        return NetworkRequest::connectionText;
    const auto message = value.find("message");
    if (message == value.end() || message->is_null())
        return text;
    if (!message->is_string())
        return NetworkRequest::connectionText;
    return QString::fromStdString(message->get<std::string>());
}

// The failure text of a GET answered with a failure status: the envelope's message when the
// answer is a JSON object with one; never the raw answer (often an HTML error page).
QString getFailureText(const QString &text)
{
    try {
        const Json value = parseJson(text);
        if (value.is_object()) {
            const auto message = value.find("message");
            if (message != value.end() && message->is_string() && !message->get<std::string>().empty())
                return QString::fromStdString(message->get<std::string>());
        }
    } catch (const JsonFormatError &) {
    }
    return NetworkRequest::connectionText;
}

}

QNetworkAccessManager &NetworkRequest::accessManager()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

bool NetworkRequest::isAllowedAddress(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    if (url.host() == QLatin1String("localhost"))
        return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

void NetworkRequest::applyTransportRules(QNetworkRequest &request)
{
    // Redirects are never followed: a POST must not turn into a GET whose answer passes for the
    // POST's, nor be sent again, learner's details and all, to another address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    QSslConfiguration ssl = request.sslConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(ssl);
}

std::optional<QString> NetworkRequest::decodeBody(const QByteArray &contentType, const QByteArray &bytes)
{
    const QList<QByteArray> parts = contentType.split(';');
    const QByteArray mimeType = parts.value(0).trimmed().toLower();
    QByteArray charset;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray part = parts.at(i).trimmed();
        const qsizetype equals = part.indexOf('=');
        if (equals > 0 && part.left(equals).trimmed().toLower() == "charset") {
            charset = part.mid(equals + 1).trimmed();
            if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
                charset = charset.mid(1, charset.size() - 2);
            break;
        }
    }
    if (charset.isEmpty())
        charset = mimeType == "application/json" ? QByteArray("utf-8") : QByteArray("iso-8859-1");
    const QByteArray lower = charset.toLower();
    // ASCII is a subset of ISO-8859-1.
    if (lower == "us-ascii" || lower == "ascii")
        charset = "iso-8859-1";

    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    return text;
}

QByteArray NetworkRequest::postBody(const Json &params)
{
    Json body = params.is_null() ? Json::object() : params;
    if (!body.is_object())
        throw JsonTypeError(QStringLiteral("params"), QStringLiteral("object"), jsonfields::kindName(body));
    body["partner"] = PartnerParams::instance().partnerCode().toStdString();
    body["app_version"] = appVersion.toStdString();
    return jsonText(body);
}

QCoro::Task<Json> NetworkRequest::run(Method method, QString url, Json params, LoadingCallback isLoading,
                                      FailCallback onFail, EnvelopeStep envelope, ResponseHandler responseHandler,
                                      std::chrono::milliseconds timeout, const QObject *owner,
                                      StatusCallback onStatus)
{
    const bool isPost = method == Method::Post;
    const Json failedResult = isPost ? Json::object() : Json(nullptr);
    Json result = failedResult;
    std::optional<QString> failure;

    try {
        isLoading(true);
        const QUrl address(url, QUrl::StrictMode);
        if (!isAllowedAddress(address)) {
            qCWarning(lcCore) << "refused address" << address.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
            throw ExchangeFailed();
        }
        const QByteArray body = isPost ? postBody(params) : QByteArray();
        const QByteArray verb = isPost ? QByteArray("POST") : QByteArray("GET");
        const Exchange answer = co_await exchange(address, verb, body, timeout, owner);
        switch (answer.end) {
        case Exchange::End::OwnerGone:
            throw OwnerGone();
        case Exchange::End::TimedOut:
            throw TimedOut();
        case Exchange::End::Failed:
        case Exchange::End::Redirected:
            throw ExchangeFailed();
        case Exchange::End::Answered:
            break;
        }
        if (onStatus)
            onStatus(answer.status);

        const QString text = decodeOrFail(answer);
        if (!isSuccessStatus(answer.status)) {
            if (isPost) {
                onFail(postFailureText(text));
            } else {
                qCWarning(lcCore).noquote() << "GET" << address.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)
                                               << "answered" << answer.status << text.left(2000);
                onFail(getFailureText(text));
            }
        } else {
            const Json value = parseJson(text);
            if (responseHandler) {
                responseHandler(value);
                // A GET served by its responseHandler serves nothing else.
                if (!isPost) {
                    result = value;
                    envelope = {};
                }
            }
            if (envelope) {
                if (const std::optional<QString> message = envelope(value)) {
                    onFail(*message);
                    if (isPost)
                        result = value;
                } else {
                    result = value;
                }
            } else if (isPost) {
                result = value;
            }
        }
    } catch (const OwnerGone &) {
        throw;
    } catch (const TimedOut &) {
        failure = timedOutText;
        result = failedResult;
    } catch (...) {
        failure = connectionText;
        result = failedResult;
    }

    std::exception_ptr failError;
    if (failure) {
        try {
            onFail(*failure);
        } catch (...) {
            failError = std::current_exception();
        }
    }
    isLoading(false);
    if (failError)
        std::rethrow_exception(failError);
    co_return result;
}
