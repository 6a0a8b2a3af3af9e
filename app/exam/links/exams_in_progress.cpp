/*
 * Keeps one process-wide list of guarded pointers to exam objects. An exam destroyed without end()
 * leaves no stale entry: its pointer turns null, and the next begin(), end() or any() removes it.
 */
#include "exams_in_progress.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace {

QList<QPointer<const QObject>> &running()
{
    static QList<QPointer<const QObject>> exams;
    return exams;
}

void prune()
{
    running().removeIf([](const QPointer<const QObject> &exam) { return exam.isNull(); });
}

}

void ExamsInProgress::begin(const QObject *exam)
{
    prune();
    if (exam && !running().contains(exam))
        running().append(exam);
}

void ExamsInProgress::end(const QObject *exam)
{
    running().removeIf([exam](const QPointer<const QObject> &entry) { return entry.isNull() || entry.data() == exam; });
}

bool ExamsInProgress::any()
{
    prune();
    return !running().isEmpty();
}
