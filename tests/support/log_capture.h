#pragma once

#include <QStringList>
#include <QtGlobal>

// Collects what the application logs (warnings and worse, of the "brightpath." categories) while
// it is alive, instead of printing it. One at a time.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    const QStringList &messages() const { return _messages; }
    void clear() { _messages.clear(); }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QStringList _messages;
    QtMessageHandler _previous = nullptr;
};
