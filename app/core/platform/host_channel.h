#pragma once

#include "support/replaceable.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

struct bp_host_channels;

// The stream of links opened for the program: this start's link first, then each link a later
// start hands over, in order. Links wait here until someone listens (the exam-link service
// subscribes at start-up); from then on each one is passed on as it comes. Texts that are not
// links are dropped.
class IncomingLinks : public QObject, public Replaceable<IncomingLinks>
{
    Q_OBJECT
public:
    using Receiver = std::function<void(const QUrl &link)>;

    // One listener; the links that came before are delivered first, from the event loop. The
    // subscription ends with context.
    void listen(QObject *context, Receiver receiver);

    // A link from the host (or a test).
    void deliver(const QString &text);

    QList<QUrl> waiting() const { return _waiting; }

private:
    friend Replaceable<IncomingLinks>;
    static IncomingLinks &processDefault();

    void drain();

    QList<QUrl> _waiting;
    QPointer<QObject> _context;
    Receiver _receiver;
};

// The application's side of the host contract: the host's channels, and the report of the first
// view. Without a host (tests) reports go nowhere.
class HostChannel
{
public:
    // Keeps the host's channels for the life of the process and subscribes the link stream.
    static void attach(const bp_host_channels *channels);
    static void detach();

    // The first view is in the window: the host shows it. Reported once; later calls do nothing.
    static void reportFirstView();
    // No view can be shown: the host ends the program with 1.
    static void reportFailed();

    // What was reported last ("" before any report); for tests.
    static QString lastReport();
};
