#pragma once

#include "model/theory/theory_exam_result.h"
#include "model/theory/theory_result_store.h"

#include <QString>
#include <qcoro/qcorofwd.h>

#include <optional>
#include <vector>

// The saved theory-exam results of the active learner (table theory_exam_result). Keeps no state
// of its own: the only shared state is the process-wide record of the saves started in this run,
// which lets a score update wait for its row and use the learner of the save.
class TheoryExamResultDb final : public TheoryResultStore
{
public:
    // Stores the result once per learner and reference (look-up and insert in one transaction).
    // The row starts with is_evaluated false whatever the result says.
    QCoro::Task<void> create(const TheoryExamResult &result) override;
    // Writes score, score_percent, is_evaluated and the activity map into the row with the
    // result's reference. Waits for a save of that reference started in this run and uses its
    // learner; otherwise the active learner. False when no row matched.
    QCoro::Task<bool> updateScores(const TheoryExamResult &result) override;

    QCoro::Task<std::optional<TheoryExamResult>> fetchByReference(QString reference) const;
    // The newest 50 of the active package's exam contents; empty while no package is active.
    QCoro::Task<std::vector<TheoryExamResult>> fetchAll() const;

    static constexpr int listLimit = 50;
};
