#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

// One row of the mistake-review queue (table mistake_review_entry): a learner's entry for one
// question as its JSON text, with the instant it is next due. An entry kept although it cannot be
// read (moved over from an older stored queue) has no due instant, and no question id when it
// names none.
struct MistakeReviewRow
{
    qint64 id = 0; // 0: not stored yet
    std::optional<qint64> questionId;
    std::optional<qint64> dueAt; // milliseconds since the epoch
    QString entry;
};

// The worker side of the queue rows: each function runs on the user database's worker inside the
// caller's job (and transaction), and touches only the given learner's rows. Rows come in due
// order: earliest first, equal instants in insertion order.
namespace MistakeReviewRows {

// The rows with a due instant; with dueBy, only those due at or before it.
std::vector<MistakeReviewRow> inDueOrder(QSqlDatabase &db, const QString &learner,
                                         std::optional<qint64> dueBy = std::nullopt);
qint64 countDue(QSqlDatabase &db, const QString &learner, qint64 dueBy);
// The first row in due order of each of the questions (rows without a due instant left out).
std::vector<MistakeReviewRow> firstOfQuestions(QSqlDatabase &db, const QString &learner,
                                               const std::vector<qint64> &questionIds);

// The rows without a due instant, each with its place among all the learner's rows in insertion
// order (0 for the first).
struct Unreadable
{
    qint64 place = 0;
    MistakeReviewRow row;
};
std::vector<Unreadable> unreadable(QSqlDatabase &db, const QString &learner);

// Inserts the rows in their order.
void insert(QSqlDatabase &db, const QString &learner, const std::vector<MistakeReviewRow> &rows);
// Rewrites each row with the row's id: question id, due instant and entry.
void update(QSqlDatabase &db, const QString &learner, const std::vector<MistakeReviewRow> &rows);

// The learner's queue of an older version: one JSON list in the cache row of that key.
struct StoredList
{
    qint64 cacheRowId = 0;
    QString value;
};
std::optional<StoredList> storedList(QSqlDatabase &db, const QString &learner, const QString &cacheKey);
// Deletes the learner's cache rows of that key.
void dropStoredList(QSqlDatabase &db, const QString &learner, const QString &cacheKey);

}
