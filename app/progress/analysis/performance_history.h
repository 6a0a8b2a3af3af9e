#pragma once

#include "support/replaceable.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorofwd.h>

// Tells the performance pages that part of the learner's answer history was cleared, so a page
// that shows figures from before the clear loads them again when it is shown next.
class PerformanceHistory : public QObject, public Replaceable<PerformanceHistory>
{
    Q_OBJECT

public:
    // Counts the clears of this run; a page remembers the count its figures were loaded at.
    int generation() const { return _generation; }
    void noteCleared(qint64 courseId);

signals:
    void cleared(qint64 courseId);

private:
    friend Replaceable<PerformanceHistory>;
    static PerformanceHistory &processDefault();

    PerformanceHistory() = default;
    int _generation = 0;
};

// Asks before every recorded question attempt of `what` (a subject's code, a topic's title) is
// removed for good; true when the learner chose "Clear history".
QCoro::Task<bool> askToClearHistory(QString title, QString what);
