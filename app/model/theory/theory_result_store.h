#pragma once

#include "model/exam/question_activity.h"

#include <qcoro/qcorofwd.h>

class TheoryExamResult;

// Where a theory exam keeps its result row. The user database fills it (one row per learner and
// reference); tests use an in-memory fake.
class TheoryResultStore
{
public:
    virtual ~TheoryResultStore() = default;

    // Stores a new result; a result whose reference is already stored is not written again.
    virtual QCoro::Task<void> create(const TheoryExamResult &result) = 0;
    // Writes score, score_percent, is_evaluated and the activity map into the stored row with the
    // result's reference. False when no row matched.
    virtual QCoro::Task<bool> updateScores(const TheoryExamResult &result) = 0;
};
