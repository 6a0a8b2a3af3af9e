#include "download_file.h"

#include "content/content_log.h"
#include "content/download/extract_zip_file.h"
#include "core/network/network_request.h"
#include "core/network/reply_ptr.h"
#include "support/errors.h"
#include "support/own_files.h"
#include "support/timers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// What the reply's handlers saw while the body arrived.
struct TransferWatch
{
    bool stalled = false;
    bool tooSlow = false;
    bool belowFloor = false;
    bool tooLarge = false;
    bool pastDeclaredSize = false;
    bool writeFailed = false;
    bool badStatus = false;
    bool decodingRefused = false; // Qt refused to decode its transfer encoding
    bool heldLong = false;        // it has run for the inactivity limit
    int status = 0;               // the answer's, once its headers came
    bool lengthKnown = false;
    qint64 received = 0;
    qint64 receivedBeforeWindow = 0; // what had arrived when the current rate window began
    qint64 declaredSize = 0;         // the smaller of the answer's length and the caller's size; 0: none
    std::chrono::milliseconds timeLimit { 0 };
};

// The timers of one transfer and what their limits come from.
struct TransferLimits
{
    Timer *held = nullptr;
    Timer *inactivity = nullptr;
    std::chrono::milliseconds inactivityLimit { 0 };
    Timer *overall = nullptr;
    Timer *cap = nullptr;
    Timer *rateWindow = nullptr;
    const DownloadFile *download = nullptr;
    qint64 callerSize = 0; // the size the caller declared; 0: none
};

// Connects the reply to the part file, the progress callback and the timers, for as long as
// `handlers` lives. A plain function, so that no closure lives in the coroutine frame.
void watchTransfer(QNetworkReply *reply, const QObject *handlers, QFile *part, TransferLimits limits,
                   std::shared_ptr<TransferWatch> watch, std::function<void(double)> onProgress)
{
    QObject::connect(limits.held, &Timer::timeout, handlers, [watch] { watch->heldLong = true; });
    QObject::connect(limits.inactivity, &Timer::timeout, handlers, [reply, watch] {
        watch->stalled = true;
        reply->abort();
    });
    QObject::connect(limits.overall, &Timer::timeout, handlers, [reply, watch] {
        watch->tooSlow = true;
        reply->abort();
    });
    QObject::connect(limits.cap, &Timer::timeout, handlers, [reply, watch, limits] {
        watch->tooSlow = true;
        watch->timeLimit = limits.download->totalTimeLimit();
        reply->abort();
    });
    QObject::connect(limits.rateWindow, &Timer::timeout, handlers, [reply, watch, limits] {
        if (watch->received - watch->receivedBeforeWindow < limits.download->windowFloorBytes()) {
            watch->belowFloor = true;
            reply->abort();
            return;
        }
        watch->receivedBeforeWindow = watch->received;
    });
    // The status is known before the first byte of the body: the body of anything but 200 is
    // not written. An announced length past the caller's size ends the transfer: it cannot bring
    // what the caller was told. One within it is the declared size, and the time limit follows it
    // from here; else the limit of the caller's size, or the total limit, runs on from the request.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, handlers, [reply, watch, limits] {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        watch->status = status.toInt();
        watch->badStatus = status.isValid() && status.toInt() != 200;
        if (watch->badStatus) {
            reply->abort(); // nothing of its body is wanted
            return;
        }
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        watch->lengthKnown = length.isValid();
        if (watch->lengthKnown && length.toLongLong() > limits.download->byteLimit()) {
            watch->tooLarge = true;
            reply->abort();
            return;
        }
        if (watch->lengthKnown && limits.callerSize > 0 && length.toLongLong() > limits.callerSize) {
            watch->pastDeclaredSize = true;
            reply->abort();
            return;
        }
        if (watch->lengthKnown) {
            watch->declaredSize = std::max<qint64>(length.toLongLong(), 0);
            watch->timeLimit = limits.download->timeLimitFor(watch->declaredSize);
            limits.overall->start(watch->timeLimit);
        }
    });
    // A zip compressed again for the transfer decodes to about its own size: one that Qt refuses
    // to decode (past its safety check at a ratio no zip has, or not a stream it can decode) ends
    // at once, instead of taking the rest for as long as the server sends.
    QObject::connect(reply, &QNetworkReply::errorOccurred, handlers, [reply, watch](QNetworkReply::NetworkError error) {
        if (watch->decodingRefused || !NetworkRequest::isDecodingRefused(*reply, error))
            return;
        watch->decodingRefused = true;
        NetworkRequest::endRefusedDecoding(reply);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, handlers, [reply, part, limits, watch] {
        limits.inactivity->start(limits.inactivityLimit);
        if (watch->badStatus || watch->tooLarge || watch->pastDeclaredSize)
            return;
        if (watch->received + reply->bytesAvailable() > limits.download->byteLimit()) {
            watch->tooLarge = true;
            reply->abort();
            return;
        }
        if (watch->declaredSize > 0 && watch->received + reply->bytesAvailable() > watch->declaredSize) {
            watch->pastDeclaredSize = true;
            reply->abort();
            return;
        }
        const QByteArray bytes = reply->readAll();
        if (!OwnFiles::writeAll(*part, bytes)) {
            watch->writeFailed = true;
            reply->abort();
            return;
        }
        watch->received += bytes.size();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, handlers,
                     [watch, onProgress = std::move(onProgress)](qint64 received, qint64 total) {
                         // Only an announced length gives progress.
                         if (total > 0 && watch->lengthKnown && onProgress && !watch->badStatus)
                             onProgress(double(received) / double(total) * 100.0);
                     });
}

QString displayAddress(const QUrl &url)
{
    return url.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
}

} // namespace

DownloadFile &DownloadFile::processDefault()
{
    static DownloadFile download;
    return download;
}

std::chrono::milliseconds DownloadFile::timeLimitFor(qint64 bytes) const
{
    const qint64 rate = std::max<qint64>(_minimumRate, 1);
    // No product past what a qint64 holds, whatever size a catalogue or an answer declares.
    const qint64 counted = std::clamp<qint64>(bytes, 0, std::numeric_limits<qint64>::max() / 1000);
    return std::min(_baseTime + std::chrono::milliseconds(counted * 1000 / rate), _totalTimeLimit);
}

QCoro::Task<> DownloadFile::run(QString url, QString folder, QString target, Callbacks callbacks,
                                std::optional<qint64> declaredSize)
{
    if (callbacks.onStart)
        callbacks.onStart();
    const QString savePath = QDir::isAbsolutePath(target) ? target : folder + QLatin1Char('/') + target;
    const QString part = partPath(savePath);
    std::optional<QString> failure;
    Failure kind = Failure::quick;
    try {
        const QUrl address(url, QUrl::StrictMode);
        if (!NetworkRequest::isAllowedAddress(address))
            throw AppError(QStringLiteral("refused address %1").arg(displayAddress(address)));
        if (!QDir().mkpath(folder) || !QDir().mkpath(QFileInfo(savePath).absolutePath()))
            throw AppError(QStringLiteral("the folder of %1 could not be created").arg(savePath));

        // Unbuffered: each piece of the body is on disk once it has been taken in.
        QFile file(part);
        QString openError;
        if (!OwnFiles::openForWriting(file, QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered,
                                      &openError))
            throw AppError(QStringLiteral("%1 could not be written: %2").arg(part, openError));

        QNetworkRequest request(address);
        NetworkRequest::applyTransportRules(request);

        ReplyPtr reply(NetworkRequest::accessManager().get(request));
        auto watch = std::make_shared<TransferWatch>();
        // What the transfer costs is measured from here. Started first, it fires before a limit
        // of the same length (timers due together fire in the order they were started): a
        // transfer that a limit ends at the inactivity limit has run for it.
        std::unique_ptr<Timer> held(TimerFactory::instance().createTimer(nullptr));
        held->setSingleShot(true);
        held->start(_inactivityLimit);
        std::unique_ptr<Timer> inactivity(TimerFactory::instance().createTimer(nullptr));
        inactivity->setSingleShot(true);
        std::unique_ptr<Timer> overall(TimerFactory::instance().createTimer(nullptr));
        overall->setSingleShot(true);
        std::unique_ptr<Timer> cap(TimerFactory::instance().createTimer(nullptr));
        cap->setSingleShot(true);
        std::unique_ptr<Timer> rateWindow(TimerFactory::instance().createTimer(nullptr));
        reply->setReadBufferSize(256 * 1024);
        // Our handlers of the reply, dropped together once it has ended (they refer to this
        // frame). Only these go: the reply's own connection to the network thread carries an
        // abort there, which closes the connection.
        auto handlers = std::make_unique<QObject>();
        const qint64 callerSize = std::max<qint64>(declaredSize.value_or(0), 0);
        watchTransfer(reply.get(), handlers.get(), &file,
                      { held.get(), inactivity.get(), _inactivityLimit, overall.get(), cap.get(), rateWindow.get(),
                        this, callerSize },
                      watch, callbacks.onProgress);
        inactivity->start(_inactivityLimit);
        rateWindow->start(_rateWindow);
        // Until the headers: the limit of the caller's size, else the total limit.
        watch->declaredSize = callerSize;
        watch->timeLimit = callerSize > 0 ? timeLimitFor(callerSize) : _totalTimeLimit;
        overall->start(watch->timeLimit);
        // Whatever the headers announce, the whole transfer ends within the total limit.
        cap->start(_totalTimeLimit);

        co_await reply.get();
        held->stop();
        inactivity->stop();
        overall->stop();
        cap->stop();
        rateWindow->stop();
        QNetworkReply *raw = reply.get();
        handlers.reset();
        // What is left after the last readyRead.
        const bool ended = watch->badStatus || watch->stalled || watch->tooSlow || watch->belowFloor || watch->tooLarge
            || watch->pastDeclaredSize || watch->writeFailed || watch->decodingRefused;
        if (!ended) {
            const qint64 total = watch->received + raw->bytesAvailable();
            if (total > _byteLimit)
                watch->tooLarge = true;
            else if (watch->declaredSize > 0 && total > watch->declaredSize)
                watch->pastDeclaredSize = true;
        }
        if (!ended && !watch->tooLarge && !watch->pastDeclaredSize) {
            const QByteArray rest = raw->readAll();
            if (!rest.isEmpty()) {
                if (!OwnFiles::writeAll(file, rest))
                    watch->writeFailed = true;
                watch->received += rest.size();
            }
        }
        const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
        // Whatever ended it, a transfer that ran this long tells of its server.
        if (watch->heldLong)
            kind = Failure::heldLong;
        if (watch->stalled)
            throw AppError(QStringLiteral("nothing received for %1 ms").arg(qint64(_inactivityLimit.count())));
        if (watch->tooSlow)
            throw AppError(QStringLiteral("not received within its time limit of %1 ms (%2 bytes arrived)")
                               .arg(qint64(watch->timeLimit.count()))
                               .arg(watch->received));
        if (watch->belowFloor)
            throw AppError(QStringLiteral("less than %1 bytes a second over %2 ms (%3 bytes arrived)")
                               .arg(_rateFloor)
                               .arg(qint64(_rateWindow.count()))
                               .arg(watch->received));
        if (watch->tooLarge)
            throw AppError(QStringLiteral("larger than %1 bytes").arg(_byteLimit));
        if (watch->decodingRefused)
            throw AppError(QStringLiteral("its %1 transfer encoding decodes past any zip's ratio or not at all "
                                          "(%2 bytes arrived)")
                               .arg(QString::fromLatin1(raw->rawHeader("Content-Encoding")))
                               .arg(watch->received));
        if (watch->pastDeclaredSize)
            throw AppError(QStringLiteral("more than its declared size of %1 bytes").arg(watch->declaredSize));
        if (watch->writeFailed)
            throw AppError(ExtractZipFile::writeFailure(part, file));
        if (watch->badStatus)
            throw AppError(QStringLiteral("answered with status %1").arg(watch->status));
        if (status.isValid() && status.toInt() != 200)
            throw AppError(QStringLiteral("answered with status %1").arg(status.toInt()));
        if (raw->error() != QNetworkReply::NoError)
            throw AppError(raw->errorString());
        if (!status.isValid())
            throw AppError(QStringLiteral("no answer"));
        if (length.isValid() && length.toLongLong() != watch->received)
            throw AppError(QStringLiteral("%1 of %2 bytes received").arg(watch->received).arg(length.toLongLong()));
        if (!OwnFiles::flushAll(file))
            throw AppError(ExtractZipFile::writeFailure(part, file));
        file.close();
        // Without a length, a server that closes the connection midway ends the answer as one
        // that sent it all does: only the file itself tells them apart.
        if (!length.isValid() && callbacks.isWhole && !callbacks.isWhole(part))
            throw AppError(
                QStringLiteral("the connection closed after %1 bytes, short of a whole file").arg(watch->received));
        // One step: the target is the old file or the new one at every moment, never missing.
        if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(savePath).constData()) != 0)
            throw AppError(QStringLiteral("%1 could not be renamed to %2: %3")
                               .arg(part, savePath, QString::fromLocal8Bit(std::strerror(errno))));
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (failure) {
        QFile::remove(part);
        qCWarning(lcContent).noquote() << "download of" << displayAddress(QUrl(url)) << "failed:" << *failure;
        if (callbacks.onError)
            callbacks.onError(*failure, kind);
        co_return;
    }
    if (callbacks.onSuccess)
        callbacks.onSuccess();
}
