#include "qml_network_access.h"

#include "core/core_log.h"
#include "core/network/network_request.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <cctype>

namespace {

// A reply that hands on the answer of the real one, or fails: for a refused address at once (the
// real request is never made), for a redirect once its status arrives (its target is never
// shown, so no reader can follow it), and for an answer that begins like XML or gzip (an SVG
// picture, plain or compressed) before any of it is read: views load pictures over the network,
// and the XML reader of the Qt 6.4 this runs on has known faults.
class GuardedReply final : public QNetworkReply
{
public:
    GuardedReply(QNetworkReply *inner, const QNetworkRequest &request, QNetworkAccessManager::Operation operation,
                 QObject *parent)
        : QNetworkReply(parent)
        , _inner(inner)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        QIODevice::open(QIODevice::ReadOnly);
        if (!inner) {
            QMetaObject::invokeMethod(
                this, [this] { fail(QNetworkReply::ContentAccessDenied, QStringLiteral("Address refused")); },
                Qt::QueuedConnection);
            return;
        }
        inner->setParent(this);
        connect(inner, &QNetworkReply::metaDataChanged, this, &GuardedReply::takeMetaData);
        connect(inner, &QIODevice::readyRead, this, [this] {
            if (admitted())
                emit readyRead();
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
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        return QNetworkReply::bytesAvailable() + (_inner && _admitted ? _inner->bytesAvailable() : 0);
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (!_inner || !_admitted)
            return isFinished() ? -1 : 0;
        const qint64 read = _inner->read(data, maxSize);
        return read == 0 && isFinished() ? -1 : read;
    }

private:
    void refuse(const QString &why)
    {
        _refusal = why;
        qCWarning(lcCore).noquote() << "A view's request was refused:" << why << "-"
                                    << url().toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo).left(200);
        _inner->abort();
    }

    // Whether the answer may be read: known once its first byte that is not a blank arrived.
    bool admitted()
    {
        if (_admitted || !_refusal.isEmpty())
            return _admitted;
        const QByteArray head = _inner->peek(4096);
        qsizetype at = 0;
        while (at < head.size() && std::isspace(static_cast<unsigned char>(head.at(at))))
            ++at;
        if (at == head.size()) {
            _admitted = _inner->isFinished();
            return _admitted;
        }
        const bool gzip = head.size() - at >= 2 && uchar(head.at(at)) == 0x1f && uchar(head.at(at + 1)) == 0x8b;
        if (head.at(at) == '<' || gzip) {
            refuse(QStringLiteral("an XML or compressed answer"));
            return false;
        }
        _admitted = true;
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
        if (_refusal.isEmpty() && _inner->error() == QNetworkReply::NoError)
            admitted();
        if (!_refusal.isEmpty()) {
            fail(QNetworkReply::ContentAccessDenied, QStringLiteral("Answer refused: %1").arg(_refusal));
            return;
        }
        if (_inner->error() != QNetworkReply::NoError) {
            fail(_inner->error(), _inner->errorString());
            return;
        }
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
    QString _refusal;
    bool _admitted = false;
};

bool isLocalScheme(const QString &scheme)
{
    return scheme == QLatin1String("file") || scheme == QLatin1String("qrc") || scheme == QLatin1String("data");
}

class GuardedAccessManager final : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &original, QIODevice *outgoingData) override
    {
        const QUrl url = original.url();
        if (isLocalScheme(url.scheme().toLower()))
            return QNetworkAccessManager::createRequest(operation, original, outgoingData);
        if (!NetworkRequest::isAllowedAddress(url)) {
            qCWarning(lcCore).noquote() << "A view's request was refused:"
                                        << url.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo).left(200);
            return new GuardedReply(nullptr, original, operation, this);
        }
        QNetworkRequest request(original);
        NetworkRequest::applyTransportRules(request);
        return new GuardedReply(QNetworkAccessManager::createRequest(operation, request, outgoingData), request,
                                operation, this);
    }
};

}

QNetworkAccessManager *QmlNetworkAccessFactory::create(QObject *parent)
{
    return new GuardedAccessManager(parent);
}

QmlNetworkAccessFactory &QmlNetworkAccessFactory::processDefault()
{
    static QmlNetworkAccessFactory factory;
    return factory;
}
