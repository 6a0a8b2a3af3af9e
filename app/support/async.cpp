#include "async.h"

#include "support/support_log.h"

#include <QDebug>
#include <qcoro/qcorotask.h>

namespace {

ErrorSink::Handler &handler()
{
    static ErrorSink::Handler h;
    return h;
}

QCoro::Task<> runDetached(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (const OwnerGone &) {
        // The owner went away: nothing left to do.
    } catch (...) {
        ErrorSink::report(describeException(std::current_exception()));
    }
}

}

void ErrorSink::report(const QString &text)
{
    if (handler())
        handler()(text);
    else
        qCWarning(lcSupport).noquote() << "Uncaught error:" << text;
}

void ErrorSink::setHandler(Handler h)
{
    handler() = std::move(h);
}

void spawn(QCoro::Task<> task)
{
    // The wrapper starts at once and frees itself when done; its Task handle may be dropped.
    runDetached(std::move(task));
}
