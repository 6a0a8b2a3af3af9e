#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

class QLocalServer;
class QLocalSocket;

// The instance's side of the single-instance socket: takes one message per connection (see
// SingleInstance), acknowledges the ones it accepts and drops the rest. A connection that sends
// nothing complete within the silence limit is closed.
class LinkServer : public QObject
{
    Q_OBJECT
public:
    // listenFd: the listening socket of the election; the server serves it from now on.
    explicit LinkServer(int listenFd, QObject *parent = nullptr);

    bool isListening() const;

signals:
    // "show" or a link, after it was acknowledged.
    void messageReceived(const QByteArray &message);

private:
    void serve(QLocalSocket *socket);

    QLocalServer *_server;
};

// The host's end of the link channel: links wait here, in order, until the application
// subscribes; from then on each one is passed on as it comes.
class LinkStream : public QObject
{
    Q_OBJECT
public:
    using Receiver = void (*)(void *receiver, const char *channel, const char *event);

    void push(const QByteArray &link);
    // Delivers the waiting links from the event loop, then every later one at once.
    void subscribe(Receiver receiver, void *context);

private:
    void drain();

    QList<QByteArray> _waiting;
    Receiver _receiver = nullptr;
    void *_context = nullptr;
};
