/*
 * Routes three sources of errors into one ErrorLog through a process-wide pointer that install()
 * sets once. The message and terminate handlers are plain functions that capture nothing, so they
 * find the log and the handlers they replaced in the globals here. A replaced handler is still
 * called, after any logging.
 */
#include "error_hooks.h"

#include "error_log.h"
#include "support/async.h"
#include "support/errors.h"

#include <QtGlobal>

#include <atomic>
#include <cstdio>
#include <exception>

namespace {

std::atomic<ErrorLog *> g_log { nullptr };
QtMessageHandler g_previousMessageHandler = nullptr;
std::terminate_handler g_previousTerminate = nullptr;
thread_local bool t_inMessageHandler = false;

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    ErrorLog *log = g_log.load();
    // The flag is per thread: a message raised while this thread is inside append() or flush()
    // skips the log and only reaches the previous handler or stderr, so logging cannot recurse.
    if (log && type != QtDebugMsg && type != QtInfoMsg && !t_inMessageHandler) {
        t_inMessageHandler = true;
        QString text = message;
        if (context.file && *context.file)
            text += QStringLiteral(" (%1:%2)").arg(QString::fromUtf8(context.file)).arg(context.line);
        log->append(text);
        if (type == QtFatalMsg)
            log->flush(2000); // Qt ends the process when this handler returns
        t_inMessageHandler = false;
    }
    if (g_previousMessageHandler) {
        g_previousMessageHandler(type, context, message);
    } else {
        const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit() + '\n';
        fwrite(line.constData(), 1, size_t(line.size()), stderr);
        fflush(stderr);
    }
}

[[noreturn]] void terminateHandler()
{
    if (ErrorLog *log = g_log.load()) {
        const std::exception_ptr error = std::current_exception();
        log->append(error ? QStringLiteral("Terminated by an uncaught exception: ") + describeException(error)
                          : QStringLiteral("Terminated"));
        // append() normally just queues the text, so the writer thread gets up to two seconds to
        // put it on disk.
        log->flush(2000);
    }
    if (g_previousTerminate)
        g_previousTerminate();
    std::abort();
}

}

void ErrorHooks::install(ErrorLog &log)
{
    ErrorLog *expected = nullptr;
    // Only the first caller swaps null for its log. Installing twice would make messageHandler its
    // own predecessor and recurse without end. The pointer is never cleared, so the log must
    // outlive every hook call.
    if (!g_log.compare_exchange_strong(expected, &log))
        return;
    ErrorSink::setHandler([](const QString &text) {
        if (ErrorLog *l = g_log.load())
            l->append(text);
    });
    g_previousMessageHandler = qInstallMessageHandler(&messageHandler);
    g_previousTerminate = std::set_terminate(&terminateHandler);
}

bool ErrorHooks::isInstalled()
{
    return g_log.load() != nullptr;
}
