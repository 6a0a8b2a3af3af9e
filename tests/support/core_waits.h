#pragma once

// Waits of the core tests for things that end without a signal of their own: the events already
// posted (a coroutine resumed by a finished future, a queued call), and the requests already sent
// to a stand-in server. A check that something does NOT happen waits here for the moment after
// which it would have happened.

#include "core/network/network_request.h"
#include "stand_in_server.h"
#include "test_wait.h"

#include <QCoreApplication>
#include <QFuture>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

// Waits until the future has finished and every coroutine that awaited it has been resumed: a
// watcher made now hears of the end after the watchers of those awaits.
template <typename T>
bool waitFutureHandled(const QFuture<T> &future, int timeoutMs = 5000)
{
    QFutureWatcher<T> watcher;
    bool finished = false;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &watcher, [&finished] { finished = true; });
    watcher.setFuture(future);
    testwait::until([&finished] { return finished; }, timeoutMs);
    return finished;
}

// Sends a GET for path to the stand-in server (a StandInServer, or a stand-in of the tools that
// has baseUrl() and requests()) through the application's network access and waits for the answer:
// a request the code under test had sent before has reached the server by then. The probe itself
// is recorded among the server's requests.
template <typename Server>
bool probeServer(const Server &server, const QString &path = QStringLiteral("/probe"), int timeoutMs = 10000)
{
    QUrl url;
    if constexpr (requires { server.url(path); })
        url = server.url(path);
    else
        url = server.baseUrl().resolved(QUrl(path.mid(1)));
    QPointer<QNetworkReply> reply = NetworkRequest::accessManager().get(QNetworkRequest(url));
    testwait::until([&reply] { return !reply || reply->isFinished(); }, timeoutMs);
    const bool answered = reply && reply->isFinished();
    if (reply)
        reply->deleteLater();
    if (!answered)
        return false;
    for (const StandInServer::Request &request : server.requests()) {
        if (request.path == path)
            return true;
    }
    return false;
}
