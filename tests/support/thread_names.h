#pragma once

// The threads of this process by the name the system shows for them (a QThread's object name):
// what of the program still runs beside the test.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

inline int threadsNamed(const QByteArray &name)
{
    int count = 0;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name)
            ++count;
    }
    return count;
}

// Whether the threads of that name come to number count within the limit: a thread names itself a
// moment after it starts, and leaves the system's list a moment after the wait for its end returns.
// Runs no events.
inline bool threadsNamedReach(const QByteArray &name, int count, int limitMs = 10000)
{
    const QDeadlineTimer deadline(limitMs);
    while (threadsNamed(name) != count) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}
