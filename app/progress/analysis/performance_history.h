#pragma once

#include <QObject>

// Tells the performance pages that part of the learner's answer history was cleared, so a page
// that shows figures from before the clear loads them again when it is shown next.
class PerformanceHistory : public QObject
{
    Q_OBJECT

public:
    static PerformanceHistory &instance();

    // Counts the clears of this run; a page remembers the count its figures were loaded at.
    int generation() const { return _generation; }
    void noteCleared(qint64 courseId);

signals:
    void cleared(qint64 courseId);

private:
    PerformanceHistory() = default;
    int _generation = 0;
};
