/*
 * Connects the host's C interface to the application in both directions. Inwards, attach
 * subscribes onHostEvent, which hands link texts to IncomingLinks, where they queue until a
 * receiver with a living context takes them. Outwards, the report functions go through sendReport,
 * which remembers the state and passes it to the attached host.
 */
#include "host_channel.h"

#include "app_entry.h"
#include "core/core_log.h"

#include <QCoreApplication>
#include <QTimer>

IncomingLinks &IncomingLinks::processDefault()
{
    static IncomingLinks *links = [] {
        auto *made = new IncomingLinks();
        made->setParent(QCoreApplication::instance());
        return made;
    }();
    return *links;
}

void IncomingLinks::listen(QObject *context, Receiver receiver)
{
    _context = context;
    _receiver = std::move(receiver);
    if (!_waiting.isEmpty())
        QTimer::singleShot(0, this, &IncomingLinks::drain);
}

void IncomingLinks::deliver(const QString &text)
{
    const QUrl link(text, QUrl::StrictMode);
    // A text such as "page/1" parses as a relative URL, so the scheme is checked as well.
    if (!link.isValid() || link.scheme().isEmpty()) {
        qCWarning(lcCore) << "An incoming text that is not a link was dropped.";
        return;
    }
    _waiting.append(link);
    drain();
}

void IncomingLinks::drain()
{
    // Each link leaves the queue before the receiver runs, so a nested deliver cannot pass it on
    // twice. If the context dies, the remaining links stay queued for the next listener.
    while (_receiver && _context && !_waiting.isEmpty())
        _receiver(_waiting.takeFirst());
}

namespace {

const bp_host_channels *hostChannels = nullptr;
QString lastHostReport;

void onHostEvent(void *, const char *channel, const char *event)
{
    if (qstrcmp(channel, BP_CHANNEL_LINKS) == 0 && event)
        IncomingLinks::instance().deliver(QString::fromUtf8(event));
}

void sendReport(const char *state)
{
    // Recorded even without a host, so that lastReport works there too.
    lastHostReport = QString::fromLatin1(state);
    if (hostChannels && hostChannels->report)
        hostChannels->report(hostChannels->context, state);
}

}

void HostChannel::attach(const bp_host_channels *channels)
{
    hostChannels = channels;
    lastHostReport.clear();
    if (channels && channels->subscribe
        && channels->subscribe(channels->context, BP_CHANNEL_LINKS, &onHostEvent, nullptr) != 0)
        qCWarning(lcCore) << "The host offers no link channel.";
}

void HostChannel::detach()
{
    hostChannels = nullptr;
    lastHostReport.clear();
}

void HostChannel::reportFirstView()
{
    if (lastHostReport == QLatin1String(BP_REPORT_FIRST_VIEW))
        return;
    sendReport(BP_REPORT_FIRST_VIEW);
}

void HostChannel::reportFailed()
{
    sendReport(BP_REPORT_FAILED);
}

QString HostChannel::lastReport()
{
    return lastHostReport;
}
