#pragma once

#include <QNetworkReply>

#include <memory>

// A network reply owned by the code that awaits it, deleted through the event loop.
struct ReplyDeleter
{
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;
