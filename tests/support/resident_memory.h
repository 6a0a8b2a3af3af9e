#pragma once

#include <QByteArray>
#include <QFile>

// A field of the process's /proc/self/status in bytes ("VmRSS": resident now, "VmHWM": the peak
// resident since resetResidentPeak()); -1 when the system does not say.
inline qint64 residentBytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray name = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

// Starts the peak ("VmHWM") afresh from what is resident now.
inline bool resetResidentPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}
