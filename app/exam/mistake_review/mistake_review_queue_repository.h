#pragma once

#include "mistake_review_item.h"
#include "mistake_review_scheduler.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorofwd.h>

#include <vector>

class QSqlDatabase;
class QuestionAttempt;
struct MistakeReviewAttemptRecord;

// The active learner's mistake-review queue: one row per learner and question in the user
// database (see MistakeReviewRows), read in due order through its index and changed question by
// question. A learner's queue of an older version (one JSON list in the user-scope cache row
// "mistake_review_queue") is moved into rows at the learner's first call, in that call's
// transaction. Keeps no copy of the queue between calls; every call works on the learner active
// when it starts.
class MistakeReviewQueueRepository
{
public:
    static constexpr int dueAttemptLimit = 100;
    static QString cacheKey();

    // Every entry, earliest next review first (equal dates in insertion order).
    QCoro::Task<std::vector<MistakeReviewItem>> fetchAll() const;
    // The entries due now (a review date equal to now is due), in the same order.
    QCoro::Task<std::vector<MistakeReviewItem>> fetchDue() const;
    // The first 100 due entries as attempts for review: no id, is_correct 0, the answer given as
    // attempt, created_at the entry's attempt date as ISO text.
    QCoro::Task<std::vector<QuestionAttempt>> fetchDueQuestionAttempts() const;
    // The number of due entries, not capped.
    QCoro::Task<int> dueCount() const;
    // Enters the answers in their order: a wrong one queues its question (or moves it one interval
    // down), a right one moves an already queued question one interval up and leaves others out;
    // with addCorrectAnswers every answer counts as missed. Runs as one job in one transaction, so
    // overlapping calls keep each other's entries; nothing is written when no entry changed.
    QCoro::Task<void> recordQuestionAttempts(std::vector<MistakeReviewAttemptRecord> records,
                                             bool addCorrectAnswers = false) const;
    // The same inside the caller's transaction on the user database's worker, for the learner
    // given, at now (the exam's submission stores its queue entries with its result). Gives the
    // lines to log: entries that cannot be read, a stored list that cannot be moved.
    QStringList writeRows(QSqlDatabase &db, const QString &learner,
                          const std::vector<MistakeReviewAttemptRecord> &records, bool addCorrectAnswers,
                          const QDateTime &now) const;

    // The queue of a stored list value in stored order. Absent or empty text is an empty queue; a
    // value that is not a JSON list is logged whole and read as empty; an entry that cannot be read
    // is logged (its place, question id when readable, and reason) and left out.
    static std::vector<MistakeReviewItem> decode(const std::optional<QString> &value);
    static QString encode(const std::vector<MistakeReviewItem> &queue);
    // Sorts by next review date, keeping the stored order of equal dates.
    static void sortByDueDate(std::vector<MistakeReviewItem> &queue);
    // Applies the records to the queue as recordQuestionAttempts does, at now. True when an entry
    // was made or changed.
    bool apply(std::vector<MistakeReviewItem> &queue, const std::vector<MistakeReviewAttemptRecord> &records,
               bool addCorrectAnswers, const QDateTime &now) const;

private:
    MistakeReviewScheduler _scheduler;
};
