/*
 * Diverts matching log messages into the live capture, which the static handler finds through a
 * file-wide pointer, and passes the others to the handler installed before.
 */
#include "log_capture.h"

#include <cstring>

namespace {
LogCapture *active = nullptr;
}

LogCapture::LogCapture()
{
    Q_ASSERT(!active);
    active = this;
    _previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(_previous);
    active = nullptr;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // 11 is the length of "brightpath.", so this tests the prefix only.
    const bool ours = context.category && std::strncmp(context.category, "brightpath.", 11) == 0;
    if (active && ours && type != QtDebugMsg && type != QtInfoMsg) {
        active->_messages.append(message);
        return;
    }
    if (active && active->_previous)
        active->_previous(type, context, message);
}
