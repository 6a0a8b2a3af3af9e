/*
 * Fetches a picture over the network and puts it on disk only once its checks have passed. The
 * address is vetted first, then the body is collected through a BodyWatch under a byte limit and
 * two timers, the outcome is judged, the bytes are decoded on the thread pool, and the file is
 * written last. A step that fails ends the coroutine without a path and leaves a file already
 * there as it was.
 */
#include "download_image.h"

#include "core/core_log.h"
#include "core/init/app_settings.h"
#include "core/network/network_request.h"
#include "core/network/reply_ptr.h"
#include "core/util/image_formats.h"
#include "support/timers.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QImage>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>
#include <QSaveFile>
#include <QThreadPool>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorotask.h>

#include <memory>

namespace {

// Whether the bytes decode as a picture the program admits (of its formats, of no more pixels
// than it draws), decided on the thread pool: a large picture takes a while to decode and the
// window must not wait for it.
QFuture<bool> decodesAsImage(QByteArray bytes)
{
    // QPromise can be moved but not copied, while a std::function has to be copyable, so the task
    // holds the promise through a shared pointer.
    auto promise = std::make_shared<QPromise<bool>>();
    QFuture<bool> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, bytes = std::move(bytes)] {
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer);
        // The order matters: a picture that admit() refuses is never decoded in full.
        promise->addResult(ImageFormats::admit(reader) && !reader.read().isNull());
        promise->finish();
    });
    return future;
}

}

// The texts are taken by value because the coroutine still uses path after its last suspension,
// when a caller's own string may be gone.
QCoro::Task<std::optional<QString>> DownloadImage::run(QString url, QString path, std::chrono::milliseconds inactivity,
                                                       std::optional<qint64> maxBytes, std::chrono::milliseconds total)
{
    const QUrl address(url, QUrl::StrictMode);
    if (!NetworkRequest::isAllowedAddress(address) || path.isEmpty())
        co_return std::nullopt;
    const qint64 limit = maxBytes.value_or(AppSettings::logoDownloadLimit());

    QNetworkRequest request(address);
    NetworkRequest::applyTransportRules(request);
    NetworkRequest::askUnencoded(request);
    ReplyPtr reply(NetworkRequest::accessManager().get(request));
    QNetworkReply *raw = reply.get();

    // The body is read as it arrives, up to the byte limit: an answer that announces or brings
    // more is cut off there. The inactivity limit restarts whenever bytes arrive.
    auto handlers = std::make_unique<QObject>();
    auto watch = std::make_shared<NetworkRequest::BodyWatch>();
    watch->limit = limit;
    NetworkRequest::watchBody(raw, handlers.get(), watch);
    std::unique_ptr<Timer> idle(TimerFactory::instance().createTimer(nullptr));
    idle->setSingleShot(true);
    Timer *timer = idle.get();
    QObject::connect(timer, &Timer::timeout, raw, [raw] { raw->abort(); });
    // With the default limits, bytes arriving every 20 seconds keep restarting the 30-second
    // timer, and only the timer for the whole exchange ends it, at 60 seconds.
    QObject::connect(raw, &QNetworkReply::downloadProgress, timer, [timer, inactivity] { timer->start(inactivity); });
    timer->start(inactivity);
    std::unique_ptr<Timer> whole(TimerFactory::instance().createTimer(nullptr));
    whole->setSingleShot(true);
    // Tells this abort from the inactivity one, which sets no flag and ends without a log line at
    // the error check below.
    auto timedOut = std::make_shared<bool>(false);
    QObject::connect(whole.get(), &Timer::timeout, raw, [raw, timedOut] {
        *timedOut = true;
        raw->abort();
    });
    whole->start(total);

    // An abort finishes the reply too, so a timeout also resumes here instead of leaving the
    // coroutine waiting.
    co_await raw;
    idle->stop();
    whole->stop();
    // Destroying the context object ends the connections bound to it before the body is judged and
    // moved out.
    handlers.reset();

    // The query and user info can carry keys or passwords, so they stay out of the log.
    const QString shown = address.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
    // The flags are read before the reply's error, because an aborted reply also reports an error
    // and would return below without its reason being logged.
    if (*timedOut) {
        qCWarning(lcCore).noquote() << "image" << shown << "took longer than" << qint64(total.count())
                                    << "ms; not kept";
        co_return std::nullopt;
    }
    if (watch->encoded) {
        qCWarning(lcCore).noquote() << "image" << shown << "came encoded for the transfer; not kept";
        co_return std::nullopt;
    }
    if (watch->tooLarge) {
        qCWarning(lcCore).noquote() << "image" << shown << "is larger than" << limit << "bytes; not kept";
        co_return std::nullopt;
    }
    const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300 && status <= 399) {
        // Location may be relative, so it is resolved for the log: logo2.png answered for
        // /img/logo.png shows as /img/logo2.png.
        const QUrl target = address.resolved(QUrl::fromEncoded(raw->rawHeader("Location")));
        qCWarning(lcCore).noquote() << "image" << shown << "answered" << status << "redirecting to"
                                    << target.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)
                                    << "- not followed";
        co_return std::nullopt;
    }
    if (raw->error() != QNetworkReply::NoError || status < 200 || status > 299)
        co_return std::nullopt;
    QByteArray bytes = std::move(watch->body);
    // Adds what is still unread in the reply, hence the second look at the size: exactly the limit
    // passes, one byte more does not.
    bytes += raw->readAll();
    if (bytes.size() > limit) {
        qCWarning(lcCore).noquote() << "image" << shown << "is larger than" << limit << "bytes; not kept";
        co_return std::nullopt;
    }
    const bool isImage = co_await decodesAsImage(bytes);
    if (!isImage)
        co_return std::nullopt;

    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        co_return std::nullopt;
    QSaveFile file(path);
    // Only commit() puts the new content in place; after a failed open or a short write, the
    // destructor discards the temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        co_return std::nullopt;
    co_return path;
}
