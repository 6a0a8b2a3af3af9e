#include "download_image.h"

#include "core/network/network_request.h"
#include "core/network/reply_ptr.h"
#include "support/timers.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorotask.h>

#include <memory>

QCoro::Task<std::optional<QString>> DownloadImage::run(QString url, QString path, std::chrono::milliseconds inactivity)
{
    const QUrl address(url, QUrl::StrictMode);
    if (!NetworkRequest::isAllowedAddress(address) || path.isEmpty())
        co_return std::nullopt;

    QNetworkRequest request(address);
    ReplyPtr reply(NetworkRequest::accessManager().get(request));
    QNetworkReply *raw = reply.get();

    // The limit restarts whenever bytes arrive.
    std::unique_ptr<Timer> idle(TimerFactory::instance().createTimer(nullptr));
    idle->setSingleShot(true);
    Timer *timer = idle.get();
    QObject::connect(timer, &Timer::timeout, raw, [raw] { raw->abort(); });
    QObject::connect(raw, &QNetworkReply::downloadProgress, timer, [timer, inactivity] { timer->start(inactivity); });
    timer->start(inactivity);

    co_await raw;
    idle->stop();

    const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (raw->error() != QNetworkReply::NoError || status < 200 || status > 299)
        co_return std::nullopt;
    const QByteArray bytes = raw->readAll();
    if (QImage::fromData(bytes).isNull())
        co_return std::nullopt;

    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        co_return std::nullopt;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        co_return std::nullopt;
    co_return path;
}
