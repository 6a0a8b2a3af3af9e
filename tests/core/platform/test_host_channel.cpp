// The application's side of the host contract: the link stream keeps early links in order until
// someone listens, and the first view is reported once.
#include "app_entry.h"
#include "core/platform/host_channel.h"
#include "test_registry.h"

#include <QTest>

namespace {

// A host that records what the application asks of it.
struct RecordingHost
{
    QStringList channels;
    QStringList reports;
    bp_event_fn fn = nullptr;
    void *receiver = nullptr;

    // The context is this object, and the lambdas capture nothing so that they convert to the
    // plain function pointers a C table holds. The table points back at the host, so the host must
    // stay alive and in place until HostChannel::detach().
    bp_host_channels table()
    {
        return { this,
                 [](void *context, const char *channel, bp_event_fn fn, void *receiver) {
                     auto *host = static_cast<RecordingHost *>(context);
                     host->channels.append(QString::fromUtf8(channel));
                     host->fn = fn;
                     host->receiver = receiver;
                     return 0;
                 },
                 [](void *context, const char *state) {
                     static_cast<RecordingHost *>(context)->reports.append(QString::fromUtf8(state));
                 } };
    }
    // Calls the application's callback directly, on the caller's stack. fn stays null until the
    // application opens a channel, which happens during attach(), so attach first.
    void send(const char *link) { fn(receiver, BP_CHANNEL_LINKS, link); }
};

}

class TestHostChannel : public QObject
{
    Q_OBJECT

private slots:
    void earlyLinksWaitInOrderUntilSomeoneListens()
    {
        RecordingHost host;
        const bp_host_channels table = host.table();
        HostChannel::attach(&table);
        QCOMPARE(host.channels, QStringList { BP_CHANNEL_LINKS });

        host.send("tutorella://exam/FIRST");
        // Dropped rather than queued: three texts are sent before anyone listens, and two links
        // are expected below.
        host.send("not a link at all");
        host.send("https://127.0.0.1/deeplink/exam/SECOND");
        QObject listener;
        QList<QUrl> received;
        IncomingLinks::instance().listen(&listener, [&](const QUrl &link) { received.append(link); });
        QVERIFY(received.isEmpty()); // delivered from the event loop, not inside listen()
        QTRY_COMPARE(received.size(), 2);
        QCOMPARE(received,
                 (QList<QUrl> { QUrl("tutorella://exam/FIRST"), QUrl("https://127.0.0.1/deeplink/exam/SECOND") }));

        // Later links go straight through.
        host.send("tutorella://exam/THIRD");
        // Compared without waiting: with the early links drained and a listener present, the link
        // arrives inside send() itself.
        QCOMPARE(received.size(), 3);
        QCOMPARE(received.last(), QUrl("tutorella://exam/THIRD"));
        // The table's context points at the local host, so the channel lets go of it before it is
        // destroyed.
        HostChannel::detach();
    }

    void linksWaitAgainWhenTheListenerIsGone()
    {
        // Declared outside the block because both listeners' lambdas append to it by reference.
        QList<QUrl> received;
        {
            // Destroying this object is all that ends the subscription; there is no explicit call
            // to stop listening.
            QObject listener;
            IncomingLinks::instance().listen(&listener, [&](const QUrl &link) { received.append(link); });
        }
        // Handed straight to the link stream, so this case needs no attached host.
        IncomingLinks::instance().deliver(QStringLiteral("tutorella://exam/KEPT"));
        QVERIFY(received.isEmpty());
        QObject next;
        IncomingLinks::instance().listen(&next, [&](const QUrl &link) { received.append(link); });
        QTRY_COMPARE(received, QList<QUrl> { QUrl("tutorella://exam/KEPT") });
    }

    void firstViewIsReportedOnce()
    {
        RecordingHost host;
        const bp_host_channels table = host.table();
        HostChannel::attach(&table);
        HostChannel::reportFirstView();
        HostChannel::reportFirstView();
        QCOMPARE(host.reports, QStringList { BP_REPORT_FIRST_VIEW });
        // The once-only rule covers the first view alone: a failure after it is still reported, as
        // a second entry.
        HostChannel::reportFailed();
        QCOMPARE(host.reports, (QStringList { BP_REPORT_FIRST_VIEW, BP_REPORT_FAILED }));
        HostChannel::detach();
    }
};

BP_TEST_GUILESS_MAIN(TestHostChannel)
#include "test_host_channel.moc"
