#pragma once

#include "support/replaceable.h"

#include <qcoro/qcorofwd.h>

#include <vector>

class ExamResult;
class QuestionAttempt;

// What the study coach reads of the active learner's records: the newest answers, the saved
// results, the bookmarks and the current streak, each through its table. Tests install their own.
class StudyCoachReads : public Replaceable<StudyCoachReads>
{
public:
    virtual ~StudyCoachReads() = default;

    // The newest 600 answers, newest first.
    virtual QCoro::Task<std::vector<QuestionAttempt>> attempts() = 0;
    // The newest saved results of the active package's exam contents, at most limit.
    virtual QCoro::Task<std::vector<ExamResult>> examResults(int limit) = 0;
    // How many bookmarks a read of at most limit gives.
    virtual QCoro::Task<int> bookmarkCount(int limit) = 0;
    // The days of the current streak; 0 when there is none.
    virtual QCoro::Task<qint64> currentStreak() = 0;

    static StudyCoachReads &processDefault();
};
