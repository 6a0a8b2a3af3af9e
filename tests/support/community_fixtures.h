#pragma once

// Answers and requests of the stand-in servers for the community tests.

#include "await_task.h"
#include "core_waits.h"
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

// Where the tests' own probe requests go (probeServer of core_waits.h; a path no stand-in serves).
inline const QString probePath = QStringLiteral("/probe");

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
