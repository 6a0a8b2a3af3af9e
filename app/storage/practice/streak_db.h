#pragma once

#include "model/practice/streak.h"

#include <QDateTime>
#include <QString>
#include <qcoro/qcorofwd.h>

#include <optional>
#include <vector>

// The active learner's study days (table streak), one row per day, tied to its run of days in
// streak_count by batch_reference. Keeps no state.
class StreakDb
{
public:
    // Inserts one day row; created_at is now.
    QCoro::Task<void> create(Streak streak) const;
    // Newest first, at most 10000.
    QCoro::Task<std::vector<Streak>> fetchAll() const;
    // A row of the day ("yyyy-MM-dd"), or none.
    QCoro::Task<std::optional<Streak>> fetchByReference(QString dateReference) const;
    // The row with the highest id, or none.
    QCoro::Task<std::optional<Streak>> last() const;

    // Records the calendar day of `at` as a study day of that kind, at most once a day, in one
    // transaction: nothing when the newest day row is of that day; else a day row in the run of
    // the previous calendar day with the run's count raised by one, or, without such a day, a
    // new run (day row and run row of count 1 starting at `at`). True when a day was recorded.
    // Overlapping calls are served one after the other, so a day is never counted twice.
    QCoro::Task<bool> recordDay(StreakType type, QDateTime at) const;

    static constexpr int fetchAllLimit = 10000;
};
