#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>

// An HTTP/1.1 server on 127.0.0.1 (ephemeral port) that stands in for the main and content
// servers in tests: each path answers with a scripted status, headers, body and delay, and every
// request is recorded as it arrived.
class StandInServer : public QObject
{
    Q_OBJECT
public:
    struct Reply
    {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        int delayMs = 0;
        // Close the connection without answering (a dropped connection).
        bool drop = false;
        // No Content-Length: the body is sent and the connection closed to end it.
        bool noLength = false;
        // Announces the whole body's length but sends only its first cutOffAfter bytes, then
        // closes the connection (a transfer cut off; chunked, without its last chunk); -1: the whole
        // body.
        qsizetype cutOffAfter = -1;
        // Announces the whole body's length, sends its first stallAfter bytes and then nothing
        // more, keeping the connection open (a stalled transfer); -1: no stall.
        qsizetype stallAfter = -1;
        // Announces the whole body's length (unless noLength) and sends it trickleBytes bytes every
        // trickleMs milliseconds (a transfer that never stalls and never ends in time); 0: all at
        // once. Without a length the connection is closed after the last byte.
        int trickleMs = 0;
        qsizetype trickleBytes = 1;
        // Sends the headers (the length unless noLength), then the body only as the test hands it
        // on with release(): a transfer as slow as the test makes it. Without a length the
        // connection is closed after the last byte.
        bool paced = false;
        // After the body, this many zero bytes, made a slice at a time as the connection takes
        // them (an answer larger than the test could hold); -1: without end (with noLength or
        // chunked). The length announced counts them. Not with trickleMs, paced or stallAfter.
        qint64 zerosAfter = 0;
        // Sends the answer in chunks (Transfer-Encoding: chunked, a slice each) instead of with a
        // length; ends with the last chunk unless the zeros are without end.
        bool chunked = false;
        // The length announced instead of the answer's own (an answer that claims more); -1: its own.
        qint64 announcedLength = -1;

        static Reply json(const QByteArray &body, int status = 200);
    };

    struct Request
    {
        QByteArray method;
        QString path; // decoded path, without the query
        QUrlQuery query;
        QByteArray target; // the request target exactly as sent
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body; // raw bytes

        QByteArray header(const QByteArray &name) const;
    };

    explicit StandInServer(QObject *parent = nullptr);
    ~StandInServer() override;

    // Listens on 127.0.0.1, on the given port or an ephemeral one (0); false when the port could
    // not be had.
    bool start(quint16 port = 0);
    quint16 port() const { return _server.serverPort(); }
    // "http://127.0.0.1:<port>" followed by path.
    QUrl url(const QString &path = QString()) const;

    // Scripts the answer for a path (exact match, without query). Unscripted paths answer 404.
    void on(const QString &path, const Reply &reply);
    // Scripts a sequence of answers for a path: one per request, the last repeats.
    void onSequence(const QString &path, const QList<Reply> &replies);

    const QList<Request> &requests() const { return _requests; }
    void clearRequests() { _requests.clear(); }
    // The bytes of answers that the connections have handed on so far (headers included): what
    // the clients took in, up to the buffers of the system between them.
    qint64 bytesSent() const { return _bytesSent; }
    void clearBytesSent() { _bytesSent = 0; }
    // Hands on the next `bytes` of the body of every paced answer under way.
    void release(qsizetype bytes);
    // How endPaced ends the connections.
    enum class End {
        close, // closed after what was handed on (a server that stops short)
        reset, // aborted (a reset)
    };
    // Ends the connection of every paced answer under way before its body is whole.
    void endPaced(End how);
    // The connections open on the server's side: accepted and not yet closed by either end.
    int openConnections() const { return _openConnections; }

signals:
    void requestReceived(const StandInServer::Request &request);

private:
    void handleConnection();
    void processBuffer(class QTcpSocket *socket);
    // A chunked answer ends with its last chunk only when lastChunk (else it is cut off).
    static void sendPaced(class QTcpSocket *socket, const QByteArray &bytes, bool closeAfter, qint64 zerosAfter = 0,
                          bool chunked = false, bool lastChunk = true);
    Reply replyFor(const QString &path);

    QTcpServer _server;
    QHash<QString, QList<Reply>> _scripts;
    QList<Request> _requests;
    QHash<class QTcpSocket *, QByteArray> _buffers;
    qint64 _bytesSent = 0;
    int _openConnections = 0;
    struct PacedAnswer
    {
        QPointer<class QTcpSocket> socket;
        QByteArray body;
        qsizetype sent = 0;
        bool closeAtEnd = false;
    };
    QList<PacedAnswer> _paced;
};
