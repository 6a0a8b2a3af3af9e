/*
 * Answers HTTP requests on the local host with replies scripted per path, including late, slow,
 * stalled and cut-off ones. Incoming bytes gather in a buffer per socket until a request is
 * complete; the request is then recorded and announced, and the reply for its path is chosen. The
 * reply's settings decide whether the connection is dropped, the body waits for release() or
 * endPaced(), a timer trickles it out, or sendPaced() feeds it in slices. Reading, delays and
 * slices all depend on a running event loop, so a test must not block it while it waits for an
 * answer.
 */
#include "stand_in_server.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 422:
        return "Unprocessable Entity";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    // An unlisted status still gives a complete status line: 418 becomes "HTTP/1.1 418 Status".
    default:
        return "Status";
    }
}

}

StandInServer::Reply StandInServer::Reply::json(const QByteArray &body, int status)
{
    Reply reply;
    reply.status = status;
    reply.body = body;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
    return reply;
}

// Header names match in any letter case and the first match wins. A missing header and one with an
// empty value both give an empty result.
QByteArray StandInServer::Request::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

StandInServer::StandInServer(QObject *parent)
    : QObject(parent)
{
    connect(&_server, &QTcpServer::newConnection, this, &StandInServer::handleConnection);
}

StandInServer::~StandInServer()
{
    // Close the connections before the members their handlers use are gone.
    for (QTcpSocket *socket : _server.findChildren<QTcpSocket *>()) {
        // The sockets are children of the QTcpServer. Deleting a connected one can emit
        // disconnected, and the lambdas of handleConnection() would then still touch _buffers and
        // _openConnections; they have this server as context, so this call cuts them.
        socket->disconnect(this);
        delete socket;
    }
}

bool StandInServer::start(quint16 port)
{
    // Port 0 lets the system pick a free port. The result is false when the server cannot listen,
    // for instance on a port already taken.
    return _server.listen(QHostAddress::LocalHost, port);
}

QUrl StandInServer::url(const QString &path) const
{
    // The path follows the port directly, so it must bring its own leading slash.
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

void StandInServer::on(const QString &path, const Reply &reply)
{
    // Replaces whatever the path had. A list of one is never used up, so this reply is given to
    // every request until the path is scripted again.
    _scripts[path] = { reply };
}

void StandInServer::onSequence(const QString &path, const QList<Reply> &replies)
{
    _scripts[path] = replies;
}

// Takes replies from the front but leaves the last in place to repeat: a script of 503, 200
// answers 503, 200, 200 and so on. An unscripted path or an empty list gives 404.
StandInServer::Reply StandInServer::replyFor(const QString &path)
{
    auto it = _scripts.find(path);
    if (it == _scripts.end() || it->isEmpty()) {
        Reply notFound;
        notFound.status = 404;
        notFound.body = "Not Found";
        return notFound;
    }
    return it->size() > 1 ? it->takeFirst() : it->first();
}

void StandInServer::handleConnection()
{
    // One newConnection signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket *socket = _server.nextPendingConnection()) {
        ++_openConnections;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { processBuffer(socket); });
        // Counts everything written to the connection, with headers and chunk framing, not the
        // body alone.
        connect(socket, &QTcpSocket::bytesWritten, this, [this](qint64 bytes) { _bytesSent += bytes; });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            --_openConnections;
            _buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

// Hands the bytes, then `zerosAfter` zero bytes (-1: without end), to the socket a slice at a
// time, the next when the last has mostly gone out: a large answer neither stops the event loop
// (which the server shares with the client under test) nor sits whole in the socket's buffer or in
// the server's memory (its socket's send buffer is small too). In chunks when asked, each slice
// one, with the last chunk at the end.
// Closes the connection after the last byte when asked.
void StandInServer::sendPaced(QTcpSocket *socket, const QByteArray &bytes, bool closeAfter, qint64 zerosAfter,
                              bool chunked, bool lastChunk)
{
    constexpr qsizetype slice = 256 * 1024;
    constexpr qsizetype sendBuffer = 64 * 1024;
    const bool endless = zerosAfter < 0;
    const qint64 total = bytes.size() + std::max<qint64>(zerosAfter, 0);
    // The progress is shared because sendMore runs again from bytesWritten, long after this
    // function has returned.
    auto offset = std::make_shared<qint64>(0);
    auto lastChunkSent = std::make_shared<bool>(false);
    auto sendMore = std::make_shared<std::function<void()>>();
    const QPointer<QTcpSocket> guard(socket);
    *sendMore = [guard, bytes, offset, lastChunkSent, closeAfter, endless, total, chunked, lastChunk, slice] {
        // With more than 128 KiB still waiting, nothing is added. A slice on top of that limit
        // keeps Qt's write buffer near 384 KiB at most.
        if (!guard || guard->bytesToWrite() > slice / 2)
            return;
        if (endless || *offset < total) {
            // The body goes first and a slice never mixes it with zeros: a 300 KiB body with 100
            // KiB of zeros goes out as 256, 44 and 100 KiB.
            QByteArray next = *offset < bytes.size()
                ? bytes.mid(*offset, slice)
                : QByteArray(endless ? slice : qsizetype(std::min<qint64>(slice, total - *offset)), '\0');
            *offset += next.size();
            // A chunk starts with its size in hexadecimal, so a full slice is announced as 40000.
            guard->write(chunked ? QByteArray::number(next.size(), 16) + "\r\n" + next + "\r\n" : next);
        }
        // An endless answer always leaves here, so it gets neither a last chunk nor a close.
        if (endless || *offset < total)
            return;
        // bytesWritten goes on firing after the last slice, also for the last chunk itself; the
        // flag keeps that chunk from being sent twice.
        if (chunked && lastChunk && !*lastChunkSent) {
            *lastChunkSent = true;
            guard->write("0\r\n\r\n");
        }
        // disconnectFromHost() lets waiting bytes go out first. The state has changed by then, so
        // later signals do not ask again.
        if (closeAfter && guard->state() == QAbstractSocket::ConnectedState)
            guard->disconnectFromHost();
    };
    if (total > slice || endless) {
        // A small send buffer (the system's own grows to megabytes): what the socket has taken
        // (bytesSent) is then close to what the client has taken in.
        socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, int(sendBuffer));
        connect(socket, &QTcpSocket::bytesWritten, socket, [sendMore](qint64) { (*sendMore)(); });
    }
    (*sendMore)();
}

// Sends the next bytes of each paced answer that is unfinished and still has its socket. mid()
// stops at the end of the body: for 10 bytes, three calls of release(4) send 4, 4 and 2, and sent
// ends at 12, which is why the tests use >= and not equality.
void StandInServer::release(qsizetype bytes)
{
    for (PacedAnswer &answer : _paced) {
        if (!answer.socket || answer.sent >= answer.body.size())
            continue;
        answer.socket->write(answer.body.mid(answer.sent, bytes));
        answer.sent += bytes;
        if (answer.sent >= answer.body.size() && answer.closeAtEnd)
            answer.socket->disconnectFromHost();
    }
}

void StandInServer::endPaced(End how)
{
    for (PacedAnswer &answer : _paced) {
        if (!answer.socket || answer.sent >= answer.body.size())
            continue;
        // Marked as fully sent first, so that neither release() nor another endPaced() takes up
        // this answer again.
        answer.sent = answer.body.size();
        if (how == End::reset) {
            // A close with no lingering sends a reset instead of the orderly end.
            const linger none { 1, 0 };
            ::setsockopt(int(answer.socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &none, sizeof none);
            answer.socket->abort();
        } else
            answer.socket->disconnectFromHost();
    }
}

void StandInServer::processBuffer(QTcpSocket *socket)
{
    // A request may come in pieces over several readyRead signals; the incomplete part stays here
    // in between.
    QByteArray &buffer = _buffers[socket];
    buffer += socket->readAll();
    // Several requests may arrive on one kept-alive connection.
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        // Splitting at the line feed leaves a carriage return on each line, which trimmed()
        // removes.
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        Request request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        qsizetype contentLength = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.append(qMakePair(name, value));
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                contentLength = value.toLongLong();
        }
        // The 4 is the blank line's "\r\n\r\n". With headerEnd at 100 and a Content-Length of 20,
        // 124 bytes are needed; until then nothing is removed and the headers are parsed anew next
        // time.
        if (buffer.size() < headerEnd + 4 + contentLength)
            return; // wait for the rest of the body
        request.body = buffer.mid(headerEnd + 4, contentLength);
        buffer.remove(0, headerEnd + 4 + contentLength);

        // A host is put in front so that QUrl can split the target. The path is decoded to match
        // the script's keys, while the query stays encoded so that %26 inside a value is not taken
        // for a separator.
        const QUrl target = QUrl::fromEncoded("http://127.0.0.1" + request.target);
        request.path = target.path(QUrl::FullyDecoded);
        request.query = QUrlQuery(target.query(QUrl::FullyEncoded));
        _requests.append(request);
        emit requestReceived(request);

        // Chosen after requestReceived, so a directly connected slot can still script this answer.
        // The lambda keeps its own copy, which later changes to the script do not affect.
        const Reply reply = replyFor(request.path);
        const QPointer<QTcpSocket> guard(socket);
        auto respond = [this, guard, reply] {
            if (!guard)
                return;
            if (reply.drop) {
                guard->abort();
                return;
            }
            QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
            for (const auto &[name, value] : reply.headers)
                out += name + ": " + value + "\r\n";
            // An announced length replaces the real one, so a reply can promise 100 bytes and send
            // 10.
            const qint64 length = reply.announcedLength >= 0
                ? reply.announcedLength
                : reply.body.size() + std::max<qint64>(reply.zerosAfter, 0);
            // Only one way of marking the body's end is announced: chunked comes before noLength,
            // and both before Content-Length.
            if (reply.chunked)
                out += "Transfer-Encoding: chunked\r\n\r\n";
            else if (reply.noLength)
                out += "Connection: close\r\n\r\n";
            else
                out += "Content-Length: " + QByteArray::number(length) + "\r\n\r\n";
            if (reply.paced) {
                guard->write(out);
                _paced.append({ guard, reply.body, 0, reply.noLength });
                return;
            }
            if (reply.trickleMs > 0) {
                guard->write(out);
                // As a child of the socket, the timer ends with the connection.
                auto *trickle = new QTimer(guard);
                auto sent = std::make_shared<qsizetype>(0);
                // At least one byte a tick, or the trickle would never reach its end.
                const qsizetype step = std::max<qsizetype>(reply.trickleBytes, 1);
                const bool closeAtEnd = reply.noLength;
                connect(trickle, &QTimer::timeout, guard, [guard, trickle, sent, step, closeAtEnd, body = reply.body] {
                    // The end is noticed one tick after the last piece: 5 bytes in steps of 2 go
                    // out as 2, 2 and 1, and the fourth tick stops.
                    if (*sent >= body.size()) {
                        trickle->stop();
                        if (closeAtEnd)
                            guard->disconnectFromHost();
                        return;
                    }
                    guard->write(body.mid(*sent, step));
                    *sent += step;
                });
                trickle->start(reply.trickleMs);
                return;
            }
            guard->write(out);
            // The headers already describe the whole body, so the client goes on waiting for the
            // rest.
            if (reply.stallAfter >= 0) {
                sendPaced(guard, reply.body.left(reply.stallAfter), false);
                return; // nothing more is sent; the connection stays open
            }
            // After the written bytes have gone out.
            const bool close = reply.noLength || reply.cutOffAfter >= 0;
            // A cut-off chunked answer gets no last chunk, as that would make it look complete.
            sendPaced(guard, reply.cutOffAfter >= 0 ? reply.body.left(reply.cutOffAfter) : reply.body, close,
                      reply.zerosAfter, reply.chunked, reply.cutOffAfter < 0);
        };
        if (reply.delayMs > 0)
            QTimer::singleShot(reply.delayMs, this, respond);
        else
            respond();
    }
}
