#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <functional>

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

// Waits until `settled` holds while the process's resident memory stays within `bound` of
// `before` (what it held when its peak was last reset); then checks that its peak in that time
// stayed within the bound too, and that it settled.
inline void settleInBoundedMemory(const std::function<bool()> &settled, qint64 before, qint64 bound)
{
    QTRY_VERIFY_WITH_TIMEOUT(settled() || residentBytes("VmRSS") - before > bound, 60000);
    const qint64 grown = residentBytes("VmHWM") - before;
    const QString mib = QString::number(double(grown) / (1024 * 1024), 'f', 1);
    qInfo().noquote() << "resident memory grew by" << mib << "MiB at most";
    QVERIFY2(
        grown <= bound,
        qPrintable(QStringLiteral("resident memory grew by %1 MiB, past %2 MiB").arg(mib).arg(bound / (1024 * 1024))));
    QVERIFY(settled());
}
