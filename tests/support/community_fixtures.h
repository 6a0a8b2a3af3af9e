#pragma once

// Answers and requests of the stand-in servers for the community tests.

#include "await_task.h"
#include "stand_in_server.h"
#include "core/network/network_request.h"
#include "model/json/json_fields.h"

#include <QList>
#include <QString>

// A JSON answer of a stand-in server: that status and body, sent after delayMs.
inline StandInServer::Reply jsonAnswer(int status, const QByteArray &body, int delayMs = 0)
{
    StandInServer::Reply reply = StandInServer::Reply::json(body, status);
    reply.delayMs = delayMs;
    return reply;
}

// Where the tests' own probe requests go (a path no stand-in serves).
inline const QString probePath = QStringLiteral("/probe");

// Sends a request of the test's own through the program's network client to the server at base
// ("http://127.0.0.1:<port>/") and waits for its answer. A request that the code under test had
// started before it has reached the server by then: a test checks after it that something was
// not sent.
inline void probeRoundTrip(const QUrl &base)
{
    awaitTask(NetworkRequest::getFor<Json>(base.resolved(QUrl(probePath.mid(1))).toString()));
}

// The requests a server received, without the tests' probes.
inline QList<StandInServer::Request> requestsBesidesProbes(const QList<StandInServer::Request> &requests)
{
    QList<StandInServer::Request> sent;
    for (const StandInServer::Request &request : requests) {
        if (request.path != probePath)
            sent.append(request);
    }
    return sent;
}
