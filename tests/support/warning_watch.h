#pragma once

// Collects every warning while it lives (QML and JavaScript warnings included), and still prints
// it. A view that warns in a loop never hands control back to the test that would fail on it: once
// more than `loopLimit` warnings have come, the watch ends the program with the first of them.
// One at a time.
//     WarningWatch watch;
//     ... drive the view ...
//     QVERIFY2(watch.warnings().isEmpty(), qPrintable(watch.text()));

#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

class WarningWatch
{
public:
    static constexpr int loopLimit = 200;

    WarningWatch()
    {
        Q_ASSERT(!active);
        active = this;
        _previous = qInstallMessageHandler(&WarningWatch::handle);
    }
    ~WarningWatch()
    {
        qInstallMessageHandler(_previous);
        active = nullptr;
    }
    WarningWatch(const WarningWatch &) = delete;
    WarningWatch &operator=(const WarningWatch &) = delete;

    const QStringList &warnings() const { return _warnings; }
    QString text() const { return _warnings.join(QLatin1Char('\n')); }
    void clear() { _warnings.clear(); }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        WarningWatch *watch = active;
        if (watch && watch->_previous)
            watch->_previous(type, context, message);
        if (!watch || type == QtDebugMsg || type == QtInfoMsg)
            return;
        watch->_warnings.append(message);
        if (watch->_warnings.size() > loopLimit) {
            std::fprintf(stderr, "FAIL: more than %d warnings, the view warns in a loop; the first: %s\n", loopLimit,
                         qPrintable(watch->_warnings.constFirst()));
            std::fflush(stderr);
            std::abort();
        }
    }

    static inline WarningWatch *active = nullptr;
    QStringList _warnings;
    QtMessageHandler _previous = nullptr;
};
