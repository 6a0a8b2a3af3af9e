#include "download_image.h"

#include "core/network/network_request.h"
#include "support/timers.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>

#include <qcoro/qcoronetworkreply.h>

#include <memory>

Q_LOGGING_CATEGORY(lcDownloadImage, "brightpath.network")

namespace {

struct ReplyDeleter
{
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};

}

QCoro::Task<std::optional<QString>> DownloadImage::run(QString url, QString path, std::chrono::milliseconds inactivity)
{
    const QUrl address(url, QUrl::StrictMode);
    if (!NetworkRequest::isAllowedAddress(address) || path.isEmpty())
        co_return std::nullopt;

    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(NetworkRequest::accessManager().get(request));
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
    if (status >= 300 && status <= 399) {
        const QUrl target = address.resolved(QUrl::fromEncoded(raw->rawHeader("Location")));
        qCWarning(lcDownloadImage).noquote() << "image" << address.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)
                                             << "answered" << status << "redirecting to"
                                             << target.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)
                                             << "- not followed";
        co_return std::nullopt;
    }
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
