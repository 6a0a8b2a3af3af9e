#pragma once

#include "support/replaceable.h"

#include <qcoro/qcorofwd.h>

#include <vector>

class QuestionAttempt;

// What the plan generator reads besides the content and the topic tallies: the mistake-review
// queue and the current study streak of the active learner. Tests install their own.
class StudyPlanReads : public Replaceable<StudyPlanReads>
{
public:
    virtual ~StudyPlanReads() = default;

    // The due questions, earliest first, at most 100.
    virtual QCoro::Task<std::vector<QuestionAttempt>> dueQuestionAttempts() = 0;
    virtual QCoro::Task<int> dueCount() = 0;
    // The days of the current streak; 0 when there is none.
    virtual QCoro::Task<qint64> currentStreak() = 0;

    static StudyPlanReads &processDefault();
};
