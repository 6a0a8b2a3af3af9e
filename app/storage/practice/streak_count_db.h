#pragma once

#include "model/practice/streak.h"

#include <QString>
#include <qcoro/qcorofwd.h>

#include <optional>

// The active learner's runs of consecutive study days (table streak_count). Keeps no state.
class StreakCountDb
{
public:
    // Inserts one run row with the record's count, dates and reference; created_at is now.
    QCoro::Task<void> create(StreakCount run) const;
    // Raises the stored count of the learner's run with the record's id by one and sets
    // end_date to now; gives the number of rows changed (0 for another learner's id). The
    // record must carry its id.
    QCoro::Task<int> incrementCount(StreakCount run) const;
    QCoro::Task<std::optional<StreakCount>> fetchByBatchReference(QString batchReference) const;
    // The newest run (by id) that ended yesterday or today on the calendar, or none.
    QCoro::Task<std::optional<StreakCount>> currentStreakCount() const;
    // The run with the highest count, or none.
    QCoro::Task<std::optional<StreakCount>> fetchBestStreak() const;
};
