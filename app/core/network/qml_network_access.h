#pragma once

#include "support/replaceable.h"

#include <QQmlNetworkAccessManagerFactory>
#include <QUrl>

#include <atomic>
#include <chrono>

// The network access of QML views, which load pictures over it: only the hosts of the configured
// servers and the exact addresses of the pictures the program hands its views (the logos the
// servers' answers name), over the schemes the program's own requests use
// (NetworkRequest::isAllowedAddress); no redirect followed; and only answers that are PNG, JPEG or
// GIF pictures by their first bytes, not encoded for the transfer, whose header declares no more
// pixels than the program admits (ImageFormats::admit). A refused address or answer ends the
// reply with an error before anything is read. Six requests at most run to one host; the others wait their turn, and
// one whose picture goes first is never made. A request ends, and closes its connection, at the
// time limit (the server client's), at the byte limit of a picture (announced or reached) and when
// its view drops the picture. The program's own files (file, qrc) pass as they are; "data:"
// addresses are refused.
class QmlNetworkAccessFactory final : public QQmlNetworkAccessManagerFactory,
                                      public Replaceable<QmlNetworkAccessFactory>
{
public:
    // The most bytes of one picture from the network: the pictures views load over it are logos,
    // tens of KiB each (the logo download reads as much).
    static constexpr qint64 pictureLimit = qint64(4) * 1024 * 1024;

    QmlNetworkAccessFactory();
    QNetworkAccessManager *create(QObject *parent) override;

    // Lets views load the picture at this address (this one alone, not others of its host): a
    // logo that an answer of the program's servers names and the program hands a view. Any thread.
    static void allowPicture(const QUrl &picture);
    // Whether a view may load from this network address.
    static bool isAllowedAddress(const QUrl &url);

    // The time a view's request may take to end, from the request (a setting; tests shorten it).
    void setTimeLimit(std::chrono::milliseconds limit) { _timeLimit = limit.count(); }

private:
    friend Replaceable<QmlNetworkAccessFactory>;
    // The one factory of the process (engines do not own their factory).
    static QmlNetworkAccessFactory &processDefault();

    // Read by create() on the threads that load pictures.
    std::atomic<qint64> _timeLimit;
};
