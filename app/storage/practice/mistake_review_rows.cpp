/*
 * Reads and writes a learner's rows of mistake_review_entry on the connection the caller hands in.
 * The reading functions share one column list and one row reader, so their statements and the
 * positions read from them must change together. Rows with a NULL next_review_at form a separate
 * group: the due readers leave them out and unreadable gives only them. No transaction is opened
 * here, so several writes hold together only inside the caller's own. The last two functions read
 * and delete the single cache row form of the same queue.
 */
#include "mistake_review_rows.h"

#include "text_value.h"
#include "storage/database/sql_statement.h"

#include <QSqlQuery>

#include <algorithm>
#include <unordered_map>

namespace {

// The order is fixed by queueRowOf, which reads by position 0 to 3; unreadable adds a fifth value
// behind these and reads it at 4, so a new column here shifts that position too.
const QString queueEntryColumns = QStringLiteral("id, question_id, next_review_at, entry");

// NULL is tested before conversion because toLongLong turns it into 0, which would pass for
// question 0 or for an instant due since 1970.
MistakeReviewRow queueRowOf(const QSqlQuery &q)
{
    MistakeReviewRow row;
    row.id = q.value(0).toLongLong();
    if (!q.value(1).isNull())
        row.questionId = q.value(1).toLongLong();
    if (!q.value(2).isNull())
        row.dueAt = q.value(2).toLongLong();
    row.entry = q.value(3).toString();
    return row;
}

std::vector<MistakeReviewRow> queueRowsOf(QSqlQuery &q)
{
    std::vector<MistakeReviewRow> rows;
    while (q.next())
        rows.push_back(queueRowOf(q));
    return rows;
}

// The order follows the SET list in update; the caller appends the values of the WHERE clause.
QVariantList queueRowValues(const MistakeReviewRow &row)
{
    return { intOrNull(row.questionId), intOrNull(row.dueAt), textValue(row.entry) };
}

}

std::vector<MistakeReviewRow> MistakeReviewRows::inDueOrder(QSqlDatabase &db, const QString &learner,
                                                            std::optional<qint64> dueBy)
{
    // The bounded form needs no IS NOT NULL, since NULL <= ? is never true in SQL. With dueBy
    // 1000, rows due at 900 and 1000 come back, those due at 1001 or NULL do not.
    QSqlQuery q = dueBy ? runSql(db,
                                 QStringLiteral("SELECT %1 FROM mistake_review_entry WHERE local_user_id = ? AND "
                                                "next_review_at <= ? ORDER BY next_review_at, id")
                                     .arg(queueEntryColumns),
                                 { learner, *dueBy })
                        : runSql(db,
                                 QStringLiteral("SELECT %1 FROM mistake_review_entry WHERE local_user_id = ? AND "
                                                "next_review_at IS NOT NULL ORDER BY next_review_at, id")
                                     .arg(queueEntryColumns),
                                 { learner });
    return queueRowsOf(q);
}

// Uses the same condition as inDueOrder with dueBy, so both agree on which rows are due.
qint64 MistakeReviewRows::countDue(QSqlDatabase &db, const QString &learner, qint64 dueBy)
{
    QSqlQuery q = runSql(db,
                         QStringLiteral("SELECT COUNT(*) FROM mistake_review_entry WHERE local_user_id = ? AND "
                                        "next_review_at <= ?"),
                         { learner, dueBy });
    return q.next() ? q.value(0).toLongLong() : 0;
}

// The result follows the order of questionIds, not due order. A question without a due row is
// skipped, and an id listed twice gives its row twice.
std::vector<MistakeReviewRow> MistakeReviewRows::firstOfQuestions(QSqlDatabase &db, const QString &learner,
                                                                  const std::vector<qint64> &questionIds)
{
    std::vector<MistakeReviewRow> rows;
    if (questionIds.empty())
        return rows;
    // One look-up per chunk of questions through the (learner, question) index; of a question's
    // rows (one, unless an older list held it twice) the first in due order is picked here, so
    // that the planner never walks the due index instead.
    constexpr std::size_t chunk = 500;
    std::unordered_map<qint64, MistakeReviewRow> first;
    // SQLite limits the bound values of one statement, hence the chunks: 1200 questions run as
    // 500, 500 and 200, each with the learner as one value more.
    for (std::size_t from = 0; from < questionIds.size(); from += chunk) {
        const std::size_t count = std::min(chunk, questionIds.size() - from);
        QVariantList values { learner };
        values.reserve(qsizetype(count) + 1);
        for (std::size_t i = from; i < from + count; ++i)
            values << questionIds[i];
        // INDEXED BY makes SQLite refuse the statement when that index is missing, so renaming or
        // dropping the index breaks this look-up.
        QSqlQuery find = runSql(
            db,
            QStringLiteral("SELECT %1 FROM mistake_review_entry INDEXED BY idx_mistake_review_entry_user_question "
                           "WHERE local_user_id = ? AND question_id IN (%2) AND next_review_at IS NOT NULL")
                .arg(queueEntryColumns, sqlPlaceholders(qsizetype(count))),
            values);
        while (find.next()) {
            MistakeReviewRow row = queueRowOf(find);
            // The dereference holds because IN never matches a NULL question_id. Rows arrive in no
            // set order, so each is compared with the best so far: (id 7, due 500), then (id 4,
            // due 500), then (id 9, due 300) leaves 4 in place of 7 and finally 9.
            const auto [known, added] = first.try_emplace(*row.questionId, row);
            if (!added
                && (row.dueAt < known->second.dueAt || (row.dueAt == known->second.dueAt && row.id < known->second.id)))
                known->second = std::move(row);
        }
    }
    for (const qint64 id : questionIds) {
        const auto found = first.find(id);
        if (found != first.end())
            rows.push_back(found->second);
    }
    return rows;
}

// The subquery counts all the learner's rows with a smaller id, readable ones included. With ids
// 3, 8 and 12, of which 8 and 12 have no due instant, the places are 1 and 2.
std::vector<MistakeReviewRows::Unreadable> MistakeReviewRows::unreadable(QSqlDatabase &db, const QString &learner)
{
    QSqlQuery q =
        runSql(db,
               QStringLiteral("SELECT %1, (SELECT COUNT(*) FROM mistake_review_entry o WHERE o.local_user_id = "
                              "e.local_user_id AND o.id < e.id) FROM mistake_review_entry e WHERE "
                              "e.local_user_id = ? AND e.next_review_at IS NULL ORDER BY e.id")
                   .arg(queueEntryColumns),
               { learner });
    std::vector<Unreadable> rows;
    while (q.next())
        rows.push_back({ q.value(4).toLongLong(), queueRowOf(q) });
    return rows;
}

// The id in each given row is ignored, and the new ids are not handed back.
void MistakeReviewRows::insert(QSqlDatabase &db, const QString &learner, const std::vector<MistakeReviewRow> &rows)
{
    if (rows.empty())
        return;
    QSqlQuery q = prepareSql(
        db,
        QStringLiteral("INSERT INTO mistake_review_entry (local_user_id, question_id, next_review_at, entry) "
                       "VALUES (?, ?, ?, ?)"));
    for (const MistakeReviewRow &row : rows)
        runPrepared(q, { learner, intOrNull(row.questionId), intOrNull(row.dueAt), textValue(row.entry) });
}

// All three columns are overwritten, so each row must carry its full contents. A row whose id is
// not among the learner's matches nothing and is passed over without a report.
void MistakeReviewRows::update(QSqlDatabase &db, const QString &learner, const std::vector<MistakeReviewRow> &rows)
{
    if (rows.empty())
        return;
    QSqlQuery q = prepareSql(db,
                             QStringLiteral("UPDATE mistake_review_entry SET question_id = ?, next_review_at = ?, "
                                            "entry = ? WHERE local_user_id = ? AND id = ?"));
    for (const MistakeReviewRow &row : rows) {
        QVariantList values = queueRowValues(row);
        values << learner << row.id;
        runPrepared(q, values);
    }
}

// The newest row wins when the key has several. No row gives nullopt, while a row with a NULL
// value still gives a StoredList, with a null string.
std::optional<MistakeReviewRows::StoredList> MistakeReviewRows::storedList(QSqlDatabase &db, const QString &learner,
                                                                           const QString &cacheKey)
{
    QSqlQuery q = runSql(
        db, QStringLiteral("SELECT id, value FROM cache WHERE key = ? AND local_user_id = ? ORDER BY id DESC LIMIT 1"),
        { cacheKey, learner });
    if (!q.next())
        return std::nullopt;
    return StoredList { q.value(0).toLongLong(), q.value(1).isNull() ? QString() : q.value(1).toString() };
}

// Deletes every row of the key, also older ones that storedList passed over; otherwise the next
// storedList would find one of those.
void MistakeReviewRows::dropStoredList(QSqlDatabase &db, const QString &learner, const QString &cacheKey)
{
    runSql(db, QStringLiteral("DELETE FROM cache WHERE key = ? AND local_user_id = ?"), { cacheKey, learner });
}
