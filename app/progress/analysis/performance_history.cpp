#include "performance_history.h"

PerformanceHistory &PerformanceHistory::processDefault()
{
    static PerformanceHistory *history = new PerformanceHistory();
    return *history;
}

void PerformanceHistory::noteCleared(qint64 courseId)
{
    ++_generation;
    emit cleared(courseId);
}
