#include "network_request.h"

#include "core/core_log.h"
#include "core/init/app_settings.h"
#include "core/network/reply_ptr.h"
#include "core/partners/partner_params.h"
#include "model/json/json_fields.h"
#include "support/errors.h"
#include "support/timers.h"

#include <QCoreApplication>
#include <QFuture>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPromise>
#include <QSslConfiguration>
#include <QStringDecoder>
#include <QThreadPool>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorotask.h>

#include <memory>

namespace {

// How one exchange with a server ended.
struct Exchange
{
    enum class End { Answered, TimedOut, Failed, Redirected, OwnerGone, TooLarge };
    End end = End::Failed;
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// The failures inside a request that give the time-out sentence or the connection sentence.
class TimedOut : public std::exception
{
};
class ExchangeFailed : public std::exception
{
};
class AnswerTooLarge : public std::exception
{
};

// An abort from a timer or another object's end waits for the events already posted: a reply
// aborted before the event loop has started it is started afterwards all the same, and Qt then
// ends it a second time (a warning, then a crash when its owner goes).
void abortLater(QNetworkReply *reply)
{
    QMetaObject::invokeMethod(
        reply, [reply] { reply->abort(); }, Qt::QueuedConnection);
}

// QNetworkReply::setError (protected), for the code that ends a reply Qt has already failed:
// through a pointer to the base's own member, no object of this type is ever made.
struct ReplyErrorAccess : QNetworkReply
{
    using QNetworkReply::setError;
};

QCoro::Task<Exchange> exchange(QUrl url, QByteArray method, QByteArray body, std::chrono::milliseconds timeout,
                               const QObject *owner, qint64 maxBytes)
{
    Exchange out;
    const QPointer<const QObject> ownerGuard(owner);

    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Content-Type", "application/json");
    NetworkRequest::applyTransportRules(request);
    // Qt's own check of an answer compressed for the transfer looks at the ratio only past this
    // many decoded bytes (10 MiB unless set): from the answer's limit on, so that an answer Qt
    // refuses by its ratio has decoded past the limit, and one within it is never refused.
    request.setDecompressedSafetyCheckThreshold(maxBytes);

    QNetworkAccessManager &manager = NetworkRequest::accessManager();
    ReplyPtr reply(method == "POST" ? manager.post(request, body) : manager.get(request));
    QNetworkReply *raw = reply.get();

    // Our handlers of the reply, dropped together once it has ended. Only these go: the reply's
    // own connection to the network thread carries its abort there, which closes the connection
    // (an abort emits `finished`, and so resumes this coroutine, before it tells that thread).
    auto handlers = std::make_unique<QObject>();
    auto watch = std::make_shared<NetworkRequest::BodyWatch>();
    watch->limit = maxBytes;
    NetworkRequest::watchBody(raw, handlers.get(), watch);
    auto timedOut = std::make_shared<bool>(false);
    std::unique_ptr<Timer> timer(TimerFactory::instance().createTimer(nullptr));
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &Timer::timeout, handlers.get(), [raw, timedOut] {
        *timedOut = true;
        abortLater(raw);
    });
    timer->start(timeout);
    if (owner)
        QObject::connect(owner, &QObject::destroyed, handlers.get(), [raw] { abortLater(raw); });

    co_await raw;
    timer->stop();
    handlers.reset();

    if (owner && !ownerGuard) {
        out.end = Exchange::End::OwnerGone;
        co_return out;
    }
    if (watch->decodingRefused) {
        qCWarning(lcCore).noquote() << method << url.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)
                                    << "answered" << raw->rawHeader("Content-Encoding") << "that decodes past"
                                    << maxBytes << "bytes or not at all - not read";
        out.end = Exchange::End::TooLarge;
        co_return out;
    }
    if (watch->tooLarge) {
        qCWarning(lcCore).noquote() << method << url.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)
                                    << "answered with more than" << maxBytes << "bytes - not read";
        out.end = Exchange::End::TooLarge;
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
    // What is left after the last readyRead (at most the read buffer).
    if (watch->body.size() + raw->bytesAvailable() > maxBytes) {
        qCWarning(lcCore).noquote() << method << url.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)
                                    << "answered with more than" << maxBytes << "bytes - not read";
        out.end = Exchange::End::TooLarge;
        co_return out;
    }
    watch->body += raw->readAll();
    out.end = Exchange::End::Answered;
    out.contentType = raw->rawHeader("Content-Type");
    out.body = std::move(watch->body);
    co_return out;
}

// An answer's text and its JSON value (none when it is not JSON), made off the UI thread: a
// large answer takes a while to decode and parse, and the window must not wait for it.
struct DecodedAnswer
{
    bool decodable = false;
    QString text;
    std::optional<Json> value;
    // Why a JSON text holding more values than the program reads was refused; empty otherwise.
    QString tooLarge;
};

QFuture<DecodedAnswer> decodeOffThread(QByteArray contentType, QByteArray body)
{
    auto promise = std::make_shared<QPromise<DecodedAnswer>>();
    QFuture<DecodedAnswer> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, contentType = std::move(contentType), body = std::move(body)] {
        DecodedAnswer decoded;
        if (std::optional<QString> text = NetworkRequest::decodeBody(contentType, body)) {
            decoded.decodable = true;
            decoded.text = std::move(*text);
            try {
                decoded.value = parseJson(decoded.text);
            } catch (const JsonTooLargeError &error) {
                decoded.tooLarge = error.message();
            } catch (...) {
                // Not JSON (or not JSON this reader takes): no value.
            }
        }
        promise->addResult(std::move(decoded));
        promise->finish();
    });
    return future;
}

// The longest text of an answer given to the learner as it is; a longer one gives the connection
// sentence (a whole page of an answer is no message).
constexpr qsizetype kShownTextChars = 1000;

QString shownOrConnectionText(const QString &text)
{
    return text.size() <= kShownTextChars ? text : NetworkRequest::connectionText;
}

bool isSuccessStatus(int status)
{
    return status >= 200 && status <= 299;
}

// The failure text of a POST answered with a failure status.
QString postFailureText(const DecodedAnswer &answer)
{
    if (!answer.value)
        return NetworkRequest::connectionText;
    Json value = *answer.value;
    if (value.is_null())
        value = Json::object();
    if (!value.is_object())
        return NetworkRequest::connectionText;
    const auto message = value.find("message");
    if (message == value.end() || message->is_null())
        return shownOrConnectionText(answer.text);
    if (!message->is_string())
        return NetworkRequest::connectionText;
    return shownOrConnectionText(QString::fromStdString(message->get<std::string>()));
}

// The failure text of a GET answered with a failure status: the envelope's message when the
// answer is a JSON object with one; never the raw answer (often an HTML error page).
QString getFailureText(const DecodedAnswer &answer)
{
    if (answer.value && answer.value->is_object()) {
        const auto message = answer.value->find("message");
        if (message != answer.value->end() && message->is_string() && !message->get<std::string>().empty())
            return shownOrConnectionText(QString::fromStdString(message->get<std::string>()));
    }
    return NetworkRequest::connectionText;
}

}

QNetworkAccessManager &NetworkRequest::accessManager()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        // Deleted as the application object begins to go, not with its children afterwards: the
        // manager's own thread delivers its events through the application object, and an event
        // delivered after that object has cleared itself crashes the process on its way out.
        qAddPostRoutine([] { delete manager.data(); });
    }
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

void NetworkRequest::askUnencoded(QNetworkRequest &request)
{
    request.setRawHeader("Accept-Encoding", "identity");
}

bool NetworkRequest::isEncoded(const QNetworkReply &reply)
{
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    return !encoding.isEmpty() && encoding != "identity";
}

bool NetworkRequest::isDecodingRefused(const QNetworkReply &reply, int error)
{
    if (error != QNetworkReply::UnknownContentError || reply.isFinished() || !isEncoded(reply))
        return false;
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 400 || status > 499)
        return true;
    // A 4xx status that Qt reports with this error as the answer ends is told by its text (Qt's
    // own, never translated here): "Error transferring <address> - server replied: <reason>".
    return !reply.errorString().contains(QLatin1String(" - server replied: "));
}

void NetworkRequest::endRefusedDecoding(QNetworkReply *reply)
{
    // Qt takes an error after its own as an internal fault (it warns and keeps the first), and an
    // abort is one: its own is cleared first.
    (reply->*(&ReplyErrorAccess::setError))(QNetworkReply::NoError, QString());
    reply->abort();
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

QCoro::Task<NetworkRequest::Answer> NetworkRequest::send(Method method, QString url, Json params,
                                                         std::chrono::milliseconds timeout, const QObject *owner,
                                                         std::optional<qint64> maxBytes)
{
    const QPointer<const QObject> ownerGuard(owner);
    const bool isPost = method == Method::Post;
    Answer outcome;

    try {
        const QUrl address(url, QUrl::StrictMode);
        if (!isAllowedAddress(address)) {
            qCWarning(lcCore) << "refused address" << address.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
            throw ExchangeFailed();
        }
        const QByteArray body = isPost ? postBody(params) : QByteArray();
        const QByteArray verb = isPost ? QByteArray("POST") : QByteArray("GET");
        Exchange answer =
            co_await exchange(address, verb, body, timeout, owner, maxBytes.value_or(AppSettings::jsonAnswerLimit()));
        switch (answer.end) {
        case Exchange::End::OwnerGone:
            throw OwnerGone();
        case Exchange::End::TimedOut:
            throw TimedOut();
        case Exchange::End::TooLarge:
            throw AnswerTooLarge();
        case Exchange::End::Failed:
        case Exchange::End::Redirected:
            throw ExchangeFailed();
        case Exchange::End::Answered:
            break;
        }
        outcome.status = answer.status;

        DecodedAnswer decoded = co_await decodeOffThread(std::move(answer.contentType), std::move(answer.body));
        if (owner && !ownerGuard)
            throw OwnerGone();
        if (!decoded.decodable)
            throw ExchangeFailed();
        if (!isSuccessStatus(answer.status)) {
            if (isPost) {
                outcome.error = postFailureText(decoded);
            } else {
                qCWarning(lcCore).noquote()
                    << "GET" << address.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo) << "answered"
                    << answer.status << decoded.text.left(2000);
                outcome.error = getFailureText(decoded);
            }
        } else {
            if (!decoded.value && !decoded.tooLarge.isEmpty()) {
                qCWarning(lcCore).noquote() << verb << address.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)
                                            << "answered JSON too large to read:" << decoded.tooLarge;
                throw AnswerTooLarge();
            }
            if (!decoded.value)
                throw ExchangeFailed();
            // The answer is handed on by move: a large one is not copied on the UI thread.
            outcome.value = std::move(decoded.value);
        }
    } catch (const OwnerGone &) {
        throw;
    } catch (const TimedOut &) {
        outcome.value.reset();
        outcome.error = timedOutText;
    } catch (const AnswerTooLarge &) {
        outcome.value.reset();
        outcome.error = tooLargeText;
    } catch (...) {
        outcome.value.reset();
        outcome.error = connectionText;
    }
    co_return outcome;
}

void NetworkRequest::watchBody(QNetworkReply *reply, const QObject *handlers, std::shared_ptr<BodyWatch> watch)
{
    reply->setReadBufferSize(readBufferBytes);
    // Only a request that asked for its answer unencoded (askUnencoded) refuses one that came
    // encoded: Qt decodes the others, and the limit counts what they decode to.
    const bool unencodedAsked = reply->request().rawHeader("Accept-Encoding") == "identity";
    QObject::connect(reply, &QNetworkReply::metaDataChanged, handlers, [reply, watch, unencodedAsked] {
        if (unencodedAsked && isEncoded(*reply)) {
            watch->encoded = true;
            reply->abort();
            return;
        }
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > watch->limit) {
            watch->tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::errorOccurred, handlers, [reply, watch](QNetworkReply::NetworkError error) {
        if (watch->tooLarge || watch->encoded || !isDecodingRefused(*reply, error))
            return;
        watch->tooLarge = true;
        watch->decodingRefused = true;
        endRefusedDecoding(reply);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, handlers, [reply, watch] {
        if (watch->tooLarge || watch->encoded)
            return;
        if (watch->body.size() + reply->bytesAvailable() > watch->limit) {
            watch->tooLarge = true;
            reply->abort();
            return;
        }
        watch->body += reply->readAll();
    });
}
