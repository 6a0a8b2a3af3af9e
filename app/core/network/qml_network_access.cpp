#include "qml_network_access.h"

#include "core/core_log.h"
#include "core/init/app_settings.h"
#include "core/network/network_request.h"
#include "core/util/image_formats.h"
#include "support/timers.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QMutex>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <cstring>

namespace {

// A reply that hands on the answer of the real one, or fails: for a refused address at once (the
// real request is never made), for a redirect once its status arrives (its target is never
// shown, so no reader can follow it), and for an answer that is not a PNG, JPEG or GIF picture by
// its first bytes before any of it is read: views load only pictures over the network, and the
// readers of the other formats in the Qt 6.4 this runs on (SVG's XML, KTX, ...) have known faults.
// An answer that announces more than a picture may hold, or comes encoded for the transfer (the
// request asks for none), fails at its headers; one that sends more as its bytes pass the limit:
// the reply reads the real one as it arrives, and the real one holds little before it is read, so
// a picture takes no more memory than the limit whatever is sent. The picture is handed on once
// it has all come, and only when its header declares no more pixels than the program admits
// (ImageFormats::admit): a small file can declare a picture of hundreds of megabytes, and no view
// decodes one.
// The real request is made by start(), which its manager may hold back while its host is busy;
// until then the reply waits. The real request ends, and its connection closes, when the reply is
// closed or destroyed (a view drops a picture it no longer shows that way) and when it has not
// finished within its time limit (counted from the view's request); a waiting reply then ends
// without any request.
class GuardedReply final : public QNetworkReply
{
public:
    GuardedReply(const QNetworkRequest &request, QNetworkAccessManager::Operation operation, QObject *parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        QIODevice::open(QIODevice::ReadOnly);
    }

    // Fails soon, without a request: the address is not one views may reach.
    void refuseAddress()
    {
        QMetaObject::invokeMethod(
            this, [this] { fail(QNetworkReply::ContentAccessDenied, QStringLiteral("Address refused")); },
            Qt::QueuedConnection);
    }

    // Counts the time limit from now.
    void limitTo(std::chrono::milliseconds timeLimit)
    {
        Timer *limit = TimerFactory::instance().createTimer(this);
        limit->setSingleShot(true);
        connect(limit, &Timer::timeout, this, [this] {
            if (!_inner) {
                fail(QNetworkReply::TimeoutError, QStringLiteral("No answer within the time limit"));
            } else if (_inner->isRunning()) {
                _timedOut = true;
                _inner->abort();
            }
        });
        connect(this, &QNetworkReply::finished, limit, &Timer::stop);
        limit->start(timeLimit);
    }

    bool isWaiting() const { return !_inner && !isFinished(); }

    // Hands on the answer of the real request (made for this reply while it waits).
    void start(QNetworkReply *inner)
    {
        _inner = inner;
        inner->setParent(this);
        inner->setReadBufferSize(NetworkRequest::readBufferBytes);
        connect(inner, &QNetworkReply::metaDataChanged, this, &GuardedReply::takeMetaData);
        connect(inner, &QIODevice::readyRead, this, [this] {
            if (admitted())
                takeBody();
        });
        connect(inner, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
            if (_refusal.isEmpty())
                emit downloadProgress(received, total);
        });
        connect(inner, &QNetworkReply::uploadProgress, this, &QNetworkReply::uploadProgress);
        connect(inner, &QNetworkReply::finished, this, &GuardedReply::innerFinished);
    }

    void abort() override
    {
        if (_inner)
            _inner->abort();
        else if (!isFinished())
            fail(QNetworkReply::OperationCanceledError, QStringLiteral("Operation canceled"));
    }
    // A view that no longer wants the picture closes its reply (and may delete it): the request is
    // not left running, and a waiting one is never made. The abort waits for the events already
    // posted, as a reply aborted before Qt started it would be started afterwards all the same; a
    // reply deleted first aborts its request as it goes.
    void close() override
    {
        if (_inner && !isFinished()) {
            QNetworkReply *inner = _inner;
            QMetaObject::invokeMethod(
                inner, [inner] { inner->abort(); }, Qt::QueuedConnection);
        } else if (!isFinished()) {
            abort();
        }
        QNetworkReply::close();
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        return QNetworkReply::bytesAvailable() + (_handedOn ? _body.size() - _bodyRead : 0);
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 read = _handedOn ? std::min(maxSize, qint64(_body.size() - _bodyRead)) : 0;
        if (read == 0)
            return isFinished() ? -1 : 0;
        std::memcpy(data, _body.constData() + _bodyRead, size_t(read));
        _bodyRead += read;
        if (_bodyRead == _body.size()) {
            _body.clear();
            _bodyRead = 0;
        }
        return read;
    }

private:
    void refuse(const QString &why)
    {
        _refusal = why;
        _body.clear();
        _bodyRead = 0;
        qCWarning(lcCore).noquote() << "A view's request was refused:" << why << "-"
                                    << url().toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo).left(200);
        _inner->abort();
    }

    // Whether the answer may be read: known once the bytes that name a picture's format arrived
    // (or the answer ended before them).
    bool admitted()
    {
        if (_admitted || !_refusal.isEmpty())
            return _admitted;
        constexpr qsizetype kHead = 8;
        const QByteArray head = _inner->peek(kHead);
        if (head.size() < kHead && !_inner->isFinished())
            return false;
        if (ImageFormats::formatOf(head).isEmpty()) {
            refuse(QStringLiteral("not a PNG, JPEG or GIF picture"));
            return false;
        }
        _admitted = true;
        return true;
    }

    // Reads what the real reply holds of an admitted answer; false once the answer has passed
    // the byte limit (refused).
    bool takeBody()
    {
        if (!_refusal.isEmpty())
            return false;
        const QByteArray bytes = _inner->readAll();
        _received += bytes.size();
        if (_received > QmlNetworkAccessFactory::pictureLimit) {
            refuse(QStringLiteral("larger than a picture may be"));
            return false;
        }
        _body += bytes;
        return true;
    }

    void takeMetaData()
    {
        if (!_refusal.isEmpty())
            return;
        const QVariant status = _inner->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && status.toInt() >= 300 && status.toInt() <= 399) {
            refuse(QStringLiteral("a redirect, not followed"));
            return;
        }
        if (NetworkRequest::isEncoded(*_inner)) {
            refuse(QStringLiteral("encoded for the transfer"));
            return;
        }
        const QVariant length = _inner->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > QmlNetworkAccessFactory::pictureLimit) {
            refuse(QStringLiteral("announces more than a picture may be"));
            return;
        }
        for (const QNetworkReply::RawHeaderPair &header : _inner->rawHeaderPairs())
            setRawHeader(header.first, header.second);
        for (const QNetworkRequest::Attribute attribute :
             { QNetworkRequest::HttpStatusCodeAttribute, QNetworkRequest::HttpReasonPhraseAttribute,
               QNetworkRequest::SourceIsFromCacheAttribute, QNetworkRequest::ConnectionEncryptedAttribute }) {
            const QVariant value = _inner->attribute(attribute);
            if (value.isValid())
                setAttribute(attribute, value);
        }
        emit metaDataChanged();
    }

    void innerFinished()
    {
        if (isFinished())
            return;
        if (_refusal.isEmpty() && _inner->error() == QNetworkReply::NoError && admitted() && takeBody()) {
            QBuffer picture(&_body);
            QImageReader reader(&picture);
            if (!ImageFormats::admit(reader))
                refuse(QStringLiteral("declares more pixels than a view draws"));
        }
        if (!_refusal.isEmpty()) {
            fail(QNetworkReply::ContentAccessDenied, QStringLiteral("Answer refused: %1").arg(_refusal));
            return;
        }
        if (_timedOut) {
            fail(QNetworkReply::TimeoutError, QStringLiteral("No answer within the time limit"));
            return;
        }
        if (_inner->error() != QNetworkReply::NoError) {
            fail(_inner->error(), _inner->errorString());
            return;
        }
        _handedOn = true;
        if (!_body.isEmpty())
            emit readyRead();
        setFinished(true);
        emit finished();
    }

    void fail(QNetworkReply::NetworkError code, const QString &text)
    {
        if (isFinished())
            return;
        setError(code, text);
        setFinished(true);
        emit errorOccurred(code);
        emit finished();
    }

    QPointer<QNetworkReply> _inner;
    // The answer read from the real reply and not yet read from this one (from _bodyRead on).
    QByteArray _body;
    qsizetype _bodyRead = 0;
    // The bytes of the answer the real reply has handed on.
    qint64 _received = 0;
    QString _refusal;
    bool _admitted = false;
    // Whether the answer has all come and passed: only then can it be read.
    bool _handedOn = false;
    bool _timedOut = false;
};

QMutex &pictureAddressesMutex()
{
    static QMutex mutex;
    return mutex;
}

QSet<QString> &pictureAddresses()
{
    static QSet<QString> addresses;
    return addresses;
}

// One form of an address, so that the same picture compares equal however its text was written.
QString pictureKey(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveFragment | QUrl::NormalizePathSegments).toString(QUrl::FullyEncoded);
}

// Requests of views go to a host six at a time, the most connections Qt opens to one host: the
// others wait here, not in Qt's own queue. Qt hands a request from its queue to the first
// connection that frees, before an abort already on its way reaches it: a picture that went with
// its page would reach its host all the same. A waiting picture that goes is dropped here unsent.
class GuardedAccessManager final : public QNetworkAccessManager
{
public:
    GuardedAccessManager(std::chrono::milliseconds timeLimit, QObject *parent)
        : QNetworkAccessManager(parent)
        , _timeLimit(timeLimit)
    {
    }
    // The replies go with the manager, uncounted. They go first, each with the real reply it holds:
    // Qt's own destructor deletes every reply below the manager one by one, a held one after the
    // reply that holds it had deleted it already.
    ~GuardedAccessManager() override
    {
        const QList<QNetworkReply *> replies = findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly);
        for (QNetworkReply *reply : replies)
            disconnect(reply, nullptr, this, nullptr);
        qDeleteAll(replies);
    }

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &original, QIODevice *outgoingData) override
    {
        const QUrl url = original.url();
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("file") || scheme == QLatin1String("qrc"))
            return QNetworkAccessManager::createRequest(operation, original, outgoingData);
        if (!QmlNetworkAccessFactory::isAllowedAddress(url)) {
            qCWarning(lcCore).noquote() << "A view's request was refused:"
                                        << url.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo).left(200);
            auto *refused = new GuardedReply(original, operation, this);
            refused->refuseAddress();
            return refused;
        }
        QNetworkRequest request(original);
        NetworkRequest::applyTransportRules(request);
        NetworkRequest::askUnencoded(request);
        auto *reply = new GuardedReply(request, operation, this);
        reply->limitTo(_timeLimit);
        const QString host = scheme + QLatin1String("://") + url.host() + QLatin1Char(':')
            + QString::number(url.port(scheme == QLatin1String("https") ? 443 : 80));
        connect(reply, &QNetworkReply::finished, this,
                [this, reply] { ended(reply, reply->error() != QNetworkReply::NoError); });
        connect(reply, &QObject::destroyed, this, [this, reply] { ended(reply, true); });
        _hosts[host].waiting.append({ reply, outgoingData });
        startWaiting(host);
        return reply;
    }

private:
    // The most requests of views that run to one host at once.
    static constexpr int kPerHost = 6;

    struct Waiting
    {
        QPointer<GuardedReply> reply;
        QPointer<QIODevice> outgoingData;
    };
    struct Host
    {
        int running = 0;
        QList<Waiting> waiting;
    };

    void startWaiting(const QString &host)
    {
        Host &state = _hosts[host];
        while (state.running < kPerHost && !state.waiting.isEmpty()) {
            const Waiting next = state.waiting.takeFirst();
            if (!next.reply || !next.reply->isWaiting())
                continue;
            ++state.running;
            _running.insert(next.reply, host);
            next.reply->start(QNetworkAccessManager::createRequest(next.reply->operation(), next.reply->request(),
                                                                   next.outgoingData));
        }
        if (state.running == 0 && state.waiting.isEmpty())
            _hosts.remove(host);
    }

    // A reply finished or went (whichever came first): a request it ran makes room for the next
    // one waiting for its host; one that ended early may leave its connection behind.
    void ended(QObject *reply, bool early)
    {
        const auto running = _running.constFind(reply);
        if (running == _running.cend())
            return; // never started (dropped when its turn comes), or counted already
        const QString host = running.value();
        _running.erase(running);
        --_hosts[host].running;
        startWaiting(host);
        if (early)
            QMetaObject::invokeMethod(this, &GuardedAccessManager::closeIdleConnections, Qt::QueuedConnection);
    }

    // A request ended before its answer (its picture went, its time ran out) may leave behind a
    // connection it was opening, or one its server keeps: Qt keeps such connections for minutes
    // for later requests. Once no picture is loading none of them is left open to a server that
    // hung.
    void closeIdleConnections()
    {
        if (_running.isEmpty())
            clearConnectionCache();
    }

    std::chrono::milliseconds _timeLimit;
    // Per host ("scheme://host:port"): the requests running and those waiting for their turn.
    QHash<QString, Host> _hosts;
    // The replies whose request runs, by their host.
    QHash<QObject *, QString> _running;
};

}

QmlNetworkAccessFactory::QmlNetworkAccessFactory()
    : _timeLimit(NetworkRequest::defaultTimeout.count())
{
}

QNetworkAccessManager *QmlNetworkAccessFactory::create(QObject *parent)
{
    return new GuardedAccessManager(std::chrono::milliseconds(_timeLimit.load()), parent);
}

void QmlNetworkAccessFactory::allowPicture(const QUrl &picture)
{
    if (picture.host().isEmpty() || !NetworkRequest::isAllowedAddress(picture))
        return;
    const QMutexLocker lock(&pictureAddressesMutex());
    pictureAddresses().insert(pictureKey(picture));
}

bool QmlNetworkAccessFactory::isAllowedAddress(const QUrl &url)
{
    if (!NetworkRequest::isAllowedAddress(url))
        return false;
    const QString host = url.host().toLower();
    const AppSettings::ServerBases servers = AppSettings::serverBases();
    if (host == servers.main.host().toLower() || host == servers.content.host().toLower())
        return true;
    const QMutexLocker lock(&pictureAddressesMutex());
    return pictureAddresses().contains(pictureKey(url));
}

QmlNetworkAccessFactory &QmlNetworkAccessFactory::processDefault()
{
    static QmlNetworkAccessFactory factory;
    return factory;
}
