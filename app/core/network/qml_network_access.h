#pragma once

#include "support/replaceable.h"

#include <QQmlNetworkAccessManagerFactory>

// The network access of QML views (images, XMLHttpRequest): the same addresses as the program's
// own requests (NetworkRequest::isAllowedAddress), no redirect followed, and no answer that begins
// like XML or gzip (an SVG picture). A refused address or answer ends the reply with an error
// before anything is read. Local schemes (file, qrc, data) pass as they are.
class QmlNetworkAccessFactory final : public QQmlNetworkAccessManagerFactory,
                                      public Replaceable<QmlNetworkAccessFactory>
{
public:
    QNetworkAccessManager *create(QObject *parent) override;

private:
    friend Replaceable<QmlNetworkAccessFactory>;
    // The one factory of the process (engines do not own their factory).
    static QmlNetworkAccessFactory &processDefault();
};
