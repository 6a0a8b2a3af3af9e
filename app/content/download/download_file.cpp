#include "download_file.h"

#include "content/content_log.h"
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

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// What the reply's handlers saw while the body arrived.
struct TransferWatch
{
    bool stalled = false;
    bool tooSlow = false;
    bool belowFloor = false;
    bool tooLarge = false;
    bool writeFailed = false;
    bool badStatus = false;
    bool lengthKnown = false;
    qint64 received = 0;
    qint64 receivedBeforeWindow = 0; // what had arrived when the current rate window began
};

// The timers of one transfer and what their limits come from.
struct TransferLimits
{
    Timer *inactivity = nullptr;
    std::chrono::milliseconds inactivityLimit { 0 };
    Timer *overall = nullptr;
    Timer *rateWindow = nullptr;
    const DownloadFile *download = nullptr;
};

// Connects the reply to the part file, the progress callback and the timers. A plain function, so
// that no closure lives in the coroutine frame.
void watchTransfer(QNetworkReply *reply, QFile *part, TransferLimits limits, std::shared_ptr<TransferWatch> watch,
                   std::function<void(double)> onProgress)
{
    QObject::connect(limits.inactivity, &Timer::timeout, reply, [reply, watch] {
        watch->stalled = true;
        reply->abort();
    });
    QObject::connect(limits.overall, &Timer::timeout, reply, [reply, watch] {
        watch->tooSlow = true;
        reply->abort();
    });
    QObject::connect(limits.rateWindow, &Timer::timeout, reply, [reply, watch, limits] {
        if (watch->received - watch->receivedBeforeWindow < limits.download->windowFloorBytes()) {
            watch->belowFloor = true;
            reply->abort();
            return;
        }
        watch->receivedBeforeWindow = watch->received;
    });
    // The status is known before the first byte of the body: the body of anything but 200 is
    // not written. The time limit follows the announced length from here.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, watch, limits] {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        watch->badStatus = status.isValid() && status.toInt() != 200;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        watch->lengthKnown = length.isValid();
        if (watch->lengthKnown && length.toLongLong() > limits.download->byteLimit()) {
            watch->tooLarge = true;
            reply->abort();
            return;
        }
        limits.overall->start(
            limits.download->timeLimitFor(watch->lengthKnown ? length.toLongLong() : limits.download->byteLimit()));
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, part, limits, watch] {
        limits.inactivity->start(limits.inactivityLimit);
        if (watch->badStatus || watch->tooLarge)
            return;
        if (watch->received + reply->bytesAvailable() > limits.download->byteLimit()) {
            watch->tooLarge = true;
            reply->abort();
            return;
        }
        const QByteArray bytes = reply->readAll();
        if (part->write(bytes) != bytes.size()) {
            watch->writeFailed = true;
            reply->abort();
            return;
        }
        watch->received += bytes.size();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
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
    return _baseTime + std::chrono::milliseconds(std::max<qint64>(bytes, 0) * 1000 / rate);
}

QCoro::Task<> DownloadFile::run(QString url, QString folder, QString target, Callbacks callbacks)
{
    if (callbacks.onStart)
        callbacks.onStart();
    const QString savePath = QDir::isAbsolutePath(target) ? target : folder + QLatin1Char('/') + target;
    const QString part = partPath(savePath);
    std::optional<QString> failure;
    try {
        const QUrl address(url, QUrl::StrictMode);
        if (!NetworkRequest::isAllowedAddress(address))
            throw AppError(QStringLiteral("refused address %1").arg(displayAddress(address)));
        if (!QDir().mkpath(folder) || !QDir().mkpath(QFileInfo(savePath).absolutePath()))
            throw AppError(QStringLiteral("the folder of %1 could not be created").arg(savePath));

        QFile file(part);
        QString openError;
        if (!OwnFiles::openForWriting(file, QIODevice::WriteOnly | QIODevice::Truncate, &openError))
            throw AppError(QStringLiteral("%1 could not be written: %2").arg(part, openError));

        QNetworkRequest request(address);
        NetworkRequest::applyTransportRules(request);

        ReplyPtr reply(NetworkRequest::accessManager().get(request));
        auto watch = std::make_shared<TransferWatch>();
        std::unique_ptr<Timer> inactivity(TimerFactory::instance().createTimer(nullptr));
        inactivity->setSingleShot(true);
        std::unique_ptr<Timer> overall(TimerFactory::instance().createTimer(nullptr));
        overall->setSingleShot(true);
        std::unique_ptr<Timer> rateWindow(TimerFactory::instance().createTimer(nullptr));
        reply->setReadBufferSize(256 * 1024);
        watchTransfer(reply.get(), &file, { inactivity.get(), _inactivityLimit, overall.get(), rateWindow.get(), this },
                      watch, callbacks.onProgress);
        inactivity->start(_inactivityLimit);
        rateWindow->start(_rateWindow);
        // Until the headers announce a length: the time limit of the largest transfer taken.
        overall->start(timeLimitFor(_byteLimit));

        co_await reply.get();
        inactivity->stop();
        overall->stop();
        rateWindow->stop();
        QNetworkReply *raw = reply.get();
        QObject::disconnect(raw, nullptr, nullptr, nullptr); // the handlers above refer to this frame
        // What is left after the last readyRead.
        const bool ended = watch->badStatus || watch->stalled || watch->tooSlow || watch->belowFloor || watch->tooLarge
            || watch->writeFailed;
        if (!ended) {
            if (watch->received + raw->bytesAvailable() > _byteLimit)
                watch->tooLarge = true;
        }
        if (!ended && !watch->tooLarge) {
            const QByteArray rest = raw->readAll();
            if (!rest.isEmpty()) {
                if (file.write(rest) != rest.size())
                    watch->writeFailed = true;
                watch->received += rest.size();
            }
        }
        const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
        if (watch->stalled)
            throw AppError(QStringLiteral("nothing received for %1 ms").arg(qint64(_inactivityLimit.count())));
        if (watch->tooSlow)
            throw AppError(QStringLiteral("not received within its time limit of %1 ms (%2 bytes arrived)")
                               .arg(qint64(timeLimitFor(length.isValid() ? length.toLongLong() : _byteLimit).count()))
                               .arg(watch->received));
        if (watch->belowFloor)
            throw AppError(QStringLiteral("less than %1 bytes a second over %2 ms (%3 bytes arrived)")
                               .arg(_rateFloor)
                               .arg(qint64(_rateWindow.count()))
                               .arg(watch->received));
        if (watch->tooLarge)
            throw AppError(QStringLiteral("larger than %1 bytes").arg(_byteLimit));
        if (watch->writeFailed)
            throw AppError(QStringLiteral("%1 could not be written: %2").arg(part, file.errorString()));
        if (watch->badStatus || (status.isValid() && status.toInt() != 200))
            throw AppError(QStringLiteral("answered with status %1").arg(status.toInt()));
        if (raw->error() != QNetworkReply::NoError)
            throw AppError(raw->errorString());
        if (!status.isValid())
            throw AppError(QStringLiteral("no answer"));
        if (length.isValid() && length.toLongLong() != watch->received)
            throw AppError(QStringLiteral("%1 of %2 bytes received").arg(watch->received).arg(length.toLongLong()));
        if (!file.flush())
            throw AppError(QStringLiteral("%1 could not be written: %2").arg(part, file.errorString()));
        file.close();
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
            callbacks.onError(*failure);
        co_return;
    }
    if (callbacks.onSuccess)
        callbacks.onSuccess();
}
