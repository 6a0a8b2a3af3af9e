#pragma once

#include "model/practice/question_attempt.h"

#include <QDateTime>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSqlDatabase;

// The active learner's latest answer per question (table question_attempt). Every operation
// reads the active profile when it starts and touches only that learner's rows. Keeps no state.
class QuestionAttemptDb
{
public:
    // Inserts the learner's row for the record's question_id, or updates it (attempt, is_correct,
    // updated_at) when it exists; look-up and write are one transaction. On an update the
    // caller's record gets the row's id; on an insert it stays without one.
    // The caller keeps attempt alive until the task ends.
    QCoro::Task<void> updateOrCreate(QuestionAttempt &attempt) const;
    // The same row rules for a list, all in one transaction (all written or none). Records of one
    // question later in the list update the row an earlier one wrote. Each updated record gets
    // its row's id. The caller keeps attempts alive until the task ends.
    QCoro::Task<void> updateOrCreateAll(std::vector<QuestionAttempt> &attempts) const;
    // updateOrCreateAll in two halves, for a caller's own transaction: the writes of a list for
    // the active learner, made on the calling thread; then, on the database's worker, the writes
    // run. Gives each record's updated row id (none for an insert).
    struct Batch;
    static std::shared_ptr<const Batch> prepareAll(const std::vector<QuestionAttempt> &attempts);
    static std::vector<std::optional<qint64>> writeAll(QSqlDatabase &db, const Batch &batch);
    QCoro::Task<std::optional<QuestionAttempt>> fetchByQuestionId(qint64 questionId) const;
    // Inserts one row; created_at and updated_at are now.
    QCoro::Task<void> create(QuestionAttempt attempt) const;
    // Sets attempt, is_correct and updated_at of the learner's row with the record's id; gives
    // the number of rows changed. The record must carry its id.
    QCoro::Task<int> update(QuestionAttempt attempt) const;
    // The newest 600 rows by id, highest first.
    QCoro::Task<std::vector<QuestionAttempt>> fetchAll() const;
    // Rows first answered within [start, end] (to the second, both included), oldest first; of a
    // range with more than 10000 rows, the newest 10000.
    QCoro::Task<std::vector<QuestionAttempt>> fetchByDateRange(QDateTime start, QDateTime end) const;
    // fetchByDateRange's read for a caller's own job on the user database's worker, for the
    // learner given: each record handed to visit as its row is read, in the same order.
    static void readDateRange(QSqlDatabase &db, const QString &learner, const QDateTime &start, const QDateTime &end,
                              const std::function<void(const QuestionAttempt &)> &visit);
    QCoro::Task<qint64> getAttemptsByCourse(qint64 courseId) const;
    QCoro::Task<qint64> getCorrectAttemptsByCourse(qint64 courseId) const;
    QCoro::Task<qint64> getAttemptsByCourseTopic(qint64 courseId, qint64 topicId) const;
    QCoro::Task<qint64> getCorrectAttemptsByCourseTopic(qint64 courseId, qint64 topicId) const;
    // The questions of the subject and topic whose latest answer was wrong.
    QCoro::Task<std::vector<QuestionAttempt>> fetchFailAttemptsByCourseTopic(qint64 courseId, qint64 topicId) const;
    // Delete the learner's rows, then drop the cached overall analysis and that subject's topic
    // analysis (also when no row was deleted). Give the number of rows deleted.
    QCoro::Task<int> deleteByCourseTopic(qint64 courseId, qint64 topicId) const;
    QCoro::Task<int> deleteByCourse(qint64 courseId) const;

    static constexpr int fetchAllLimit = 600;
    static constexpr int dateRangeLimit = 10000;
};
