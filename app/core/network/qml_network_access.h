#pragma once

#include "support/replaceable.h"

#include <QQmlNetworkAccessManagerFactory>
#include <QUrl>

// The network access of QML views, which load pictures over it: only the hosts of the configured
// servers and of the pictures the program hands its views (the logos the servers' answers name),
// over the schemes the program's own requests use (NetworkRequest::isAllowedAddress); no redirect
// followed; and only answers that are PNG, JPEG or GIF pictures by their first bytes. A refused
// address or answer ends the reply with an error before anything is read. The program's own
// files (file, qrc) pass as they are; "data:" addresses are refused.
class QmlNetworkAccessFactory final : public QQmlNetworkAccessManagerFactory,
                                      public Replaceable<QmlNetworkAccessFactory>
{
public:
    QNetworkAccessManager *create(QObject *parent) override;

    // Lets views load pictures from the host of this address: a logo that an answer of the
    // program's servers names and the program hands a view. Any thread.
    static void allowPicturesFrom(const QUrl &picture);
    // Whether a view may load from this network address.
    static bool isAllowedAddress(const QUrl &url);

private:
    friend Replaceable<QmlNetworkAccessFactory>;
    // The one factory of the process (engines do not own their factory).
    static QmlNetworkAccessFactory &processDefault();
};
