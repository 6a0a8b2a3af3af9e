/*
 * Takes messages from later starts off the election's socket and queues links for the application.
 * LinkServer reads one line per connection in serve, checks it with isAcceptableMessage, answers
 * with kAck and only then emits messageReceived. LinkStream is a separate queue with no state in
 * common: push appends, subscribe sets the receiver, and drain empties the list in order.
 */
#include "link_server.h"

#include "app_entry.h"
#include "single_instance.h"

#include <QDebug>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

LinkServer::LinkServer(int listenFd, QObject *parent)
    : QObject(parent)
    , _server(new QLocalServer(this))
{
    _server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!_server->listen(qintptr(listenFd)))
        qWarning().noquote() << "The single-instance socket cannot be served:" << _server->errorString();
    connect(_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = _server->nextPendingConnection())
            serve(socket);
    });
}

bool LinkServer::isListening() const
{
    return _server->isListening();
}

void LinkServer::serve(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A client that keeps the connection open without finishing its message is let go.
    QTimer::singleShot(SingleInstance::kSilenceLimitMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    auto readMessage = [this, socket] {
        // One byte beyond the limit makes room for the newline: a message of exactly
        // kMaxMessageBytes has it at index kMaxMessageBytes and is still found.
        const qsizetype end = socket->peek(SingleInstance::kMaxMessageBytes + 1).indexOf('\n');
        if (end < 0) {
            if (socket->bytesAvailable() > SingleInstance::kMaxMessageBytes) {
                qWarning() << "A message of more than" << SingleInstance::kMaxMessageBytes
                           << "bytes on the single-instance socket was dropped.";
                socket->abort();
                socket->deleteLater();
            }
            return;
        }
        const QByteArray message = socket->read(end + 1).chopped(1);
        socket->disconnect(this);
        if (!SingleInstance::isAcceptableMessage(message)) {
            qWarning() << "A message on the single-instance socket that is no link was dropped.";
            socket->abort();
            socket->deleteLater();
            return;
        }
        socket->write(SingleInstance::kAck);
        socket->flush();
        socket->disconnectFromServer();
        emit messageReceived(message);
    };
    connect(socket, &QLocalSocket::readyRead, this, readMessage);
    // Bytes that came before readyRead was connected may raise no further signal, so they are read
    // here.
    if (socket->bytesAvailable() > 0)
        readMessage();
}

void LinkStream::push(const QByteArray &link)
{
    _waiting.append(link);
    if (_receiver)
        drain();
}

void LinkStream::subscribe(Receiver receiver, void *context)
{
    _receiver = receiver;
    _context = context;
    if (_receiver && !_waiting.isEmpty())
        QTimer::singleShot(0, this, &LinkStream::drain);
}

void LinkStream::drain()
{
    while (_receiver && !_waiting.isEmpty()) {
        // Taken off the list before the call, so a receiver that pushes or subscribes from inside
        // it does not get this link again.
        const QByteArray link = _waiting.takeFirst();
        _receiver(_context, BP_CHANNEL_LINKS, link.constData());
    }
}
