#pragma once

#include "support/replaceable.h"

#include <QObject>
#include <qcoro/qcorofwd.h>

#include <vector>

// Tells the home dashboards what changes their figures from outside them: a study day recorded
// for the active learner (RecordStreak; the streak is read again) and a switch of learner (the
// profile switch's follow-up; every figure is cleared and read again). A dashboard listens from
// its first load on (HomeDashboardController), for as long as it lives.
class DashboardUpdates : public QObject, public Replaceable<DashboardUpdates>
{
    Q_OBJECT
    friend Replaceable<DashboardUpdates>;

public:
    using QObject::QObject;

    // Every listening dashboard reloads for the active learner; ends when all of them have, and
    // fails with the first failure.
    QCoro::Task<void> learnerSwitched();

signals:
    void studyDayRecorded();
    // Each listener adds the reload it started to reloads (learnerSwitched() awaits them).
    void reloadForLearner(std::vector<QCoro::Task<void>> *reloads);

private:
    static DashboardUpdates &processDefault();
};
