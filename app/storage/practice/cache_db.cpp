/*
 * Stores key-value rows that belong either to the active learner or, with a NULL owner, to
 * everyone. Each scoped method resolves the scope to an optional learner id, lets _scopeExpression
 * write the matching condition and append its value, and then runs the finished statement as a
 * database job. create and change look for the row and write it within one transaction, which is
 * what keeps a key from getting two rows in a scope. deleteKeys differs: it works on a connection
 * whose transaction the caller already holds.
 */
#include "cache_db.h"

#include "text_value.h"
#include "model/json/json_fields.h"
#include "model/record_helpers.h"
#include "storage/database/db_connection.h"
#include "storage/database/sql_statement.h"
#include "storage/database/user_db_schema.h"
#include "storage/users/active_user_service.h"

#include <qcoro/qcorotask.h>

namespace {

using Row = nlohmann::ordered_json;

// The table definition by which readRows turns the columns into a JSON row for Cache::fromJson.
const TableDef &cacheTable()
{
    return UserDbSchema::table(QStringLiteral("cache"));
}

}

QString toString(CacheScope scope)
{
    return scope == CacheScope::user ? QStringLiteral("CacheScope.user") : QStringLiteral("CacheScope.global");
}

// None means "rows without an owner", not "owner unknown". A user-scope call therefore has to get
// an id from the service and must not fall back to none, which would reach the global rows.
std::optional<QString> CacheDb::_localUserId(CacheScope scope)
{
    if (scope == CacheScope::global)
        return std::nullopt;
    return ActiveUserService::instance().requiredLocalUserId();
}

// NULL needs its own form because in SQL a comparison with = NULL is never true. The learner's id
// is appended at the end of values, so the list must already hold exactly the values of the
// placeholders to the left of the condition, and the call must come before a job copies the list.
QString CacheDb::_scopeExpression(const std::optional<QString> &localUserId, QVariantList &values)
{
    if (!localUserId)
        return QStringLiteral("local_user_id IS NULL");
    values << *localUserId;
    return QStringLiteral("local_user_id = ?");
}

Res<> CacheDb::_deleteResult(int deleted)
{
    // A count of 0, or the -1 Qt gives when the count is unknown, is reported as a failure.
    if (deleted > 0)
        return Res<>::success(QStringLiteral("Record deleted successfully"));
    return Res<> { false, QStringLiteral("Operation failed"), std::nullopt };
}

QCoro::Task<std::optional<Cache>> CacheDb::fetchByKey(QString key, CacheScope scope) const
{
    const std::optional<QString> owner = _localUserId(scope);
    // In user scope the list grows to key and learner id while the statement is built; in global
    // scope it stays at the key alone. The lambda below copies it only after that.
    QVariantList values { key };
    const QString sql = QStringLiteral("SELECT * FROM cache WHERE key = ? AND %1 ORDER BY id DESC")
                            .arg(_scopeExpression(owner, values));
    auto task = DbConnection::userDatabase().run([sql, values, key](QSqlDatabase &db) {
        QSqlQuery q = runSql(db, sql, values);
        return newestOf(readRows(q, cacheTable()), QStringLiteral("cache key %1").arg(key));
    });
    const std::optional<Row> row = co_await std::move(task);
    std::optional<Cache> cache;
    if (row)
        cache = Cache::fromJson(*row);
    co_return cache;
}

// An existing row is updated in place, so it keeps its id and created_at; only its value and
// updated_at change.
QCoro::Task<> CacheDb::create(Cache cache, CacheScope scope) const
{
    const std::optional<QString> owner = _localUserId(scope);
    QVariantList lookupValues { cache.key };
    const QString lookup = QStringLiteral("SELECT id FROM cache WHERE key = ? AND %1 ORDER BY id DESC LIMIT 1")
                               .arg(_scopeExpression(owner, lookupValues));
    const QString now = currentDateTimeText();
    // Global rows must be written with a NULL owner, since the look-up finds them by IS NULL. An
    // empty text instead would not be found again and the next call would insert a second row.
    const QVariant ownerValue = textOrNull(owner);
    // Captures copies of everything the job uses. The time is taken before the job is handed over,
    // so updated_at tells when the call was made, not when the job ran.
    auto task = DbConnection::userDatabase().transaction([=](QSqlDatabase &db) {
        QSqlQuery found = runSql(db, lookup, lookupValues);
        if (found.next()) {
            const qint64 id = found.value(0).toLongLong();
            // The id has been copied out, so the look-up can be ended before the same connection
            // writes; an unfinished SELECT keeps its statement active.
            found.finish();
            runSql(db, QStringLiteral("UPDATE cache SET value = ?, updated_at = ? WHERE id = ?"),
                   { textValue(cache.value), now, id });
            return;
        }
        found.finish();
        runSql(db,
               QStringLiteral("INSERT INTO cache (local_user_id, key, value, created_at, updated_at) "
                              "VALUES (?, ?, ?, ?, ?)"),
               { ownerValue, textValue(cache.key), textValue(cache.value), now, now });
    });
    co_await std::move(task);
}

// A read-modify-write of one value. If the row holds "a" and the callback gives "b", "b" is stored
// and the result is true; if it gives none, "a" stays and the result is false.
QCoro::Task<bool> CacheDb::change(QString key, CacheScope scope, ValueChange change) const
{
    const std::optional<QString> owner = _localUserId(scope);
    QVariantList lookupValues { key };
    const QString lookup = QStringLiteral("SELECT id, value FROM cache WHERE key = ? AND %1 ORDER BY id DESC LIMIT 1")
                               .arg(_scopeExpression(owner, lookupValues));
    const QString now = currentDateTimeText();
    const QVariant ownerValue = textOrNull(owner);
    auto task = DbConnection::userDatabase().transaction([=](QSqlDatabase &db) {
        QSqlQuery found = runSql(db, lookup, lookupValues);
        // Two separate facts: id tells whether to update or insert, current is what the callback
        // gets to see.
        std::optional<qint64> id;
        std::optional<QString> current;
        if (found.next()) {
            id = found.value(0).toLongLong();
            // A NULL in the column is handed on as an empty string, so that the callback can tell
            // an existing row without text from a missing row, for which it gets none.
            current = found.value(1).isNull() ? QString() : found.value(1).toString();
        }
        // Ended before the callback runs, so the look-up is no longer active if the callback
        // throws or when the write follows.
        found.finish();
        const std::optional<QString> next = change(current);
        if (!next)
            return false;
        if (id)
            runSql(db, QStringLiteral("UPDATE cache SET value = ?, updated_at = ? WHERE id = ?"),
                   { textValue(*next), now, *id });
        else
            runSql(db,
                   QStringLiteral("INSERT INTO cache (local_user_id, key, value, created_at, updated_at) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   { ownerValue, textValue(key), textValue(*next), now, now });
        return true;
    });
    const bool stored = co_await std::move(task);
    co_return stored;
}

// The row is chosen by id and scope; the key inside the record is ignored. When nothing matches,
// nothing is written and the caller is not told.
QCoro::Task<> CacheDb::updateValue(qint64 id, Cache cache, CacheScope scope) const
{
    const std::optional<QString> owner = _localUserId(scope);
    // The order is that of the statement: value, time, id, and then the learner's id that
    // _scopeExpression adds in user scope.
    QVariantList values { textValue(cache.value), currentDateTimeText(), id };
    const QString sql = QStringLiteral("UPDATE cache SET value = ?, updated_at = ? WHERE id = ? AND %1")
                            .arg(_scopeExpression(owner, values));
    auto task = DbConnection::userDatabase().run([sql, values](QSqlDatabase &db) { runSql(db, sql, values); });
    co_await std::move(task);
}

// The same key in the other scope is left alone, as the scope is part of the condition.
QCoro::Task<Res<>> CacheDb::deleteByKey(QString key, CacheScope scope) const
{
    const std::optional<QString> owner = _localUserId(scope);
    QVariantList values { key };
    const QString sql = QStringLiteral("DELETE FROM cache WHERE key = ? AND %1").arg(_scopeExpression(owner, values));
    auto task = DbConnection::userDatabase().run([sql, values](QSqlDatabase &db) {
        QSqlQuery q = runSql(db, sql, values);
        return q.numRowsAffected();
    });
    const int deleted = co_await std::move(task);
    Res<> res = _deleteResult(deleted);
    co_return res;
}

QCoro::Task<Res<>> CacheDb::deleteAll() const
{
    auto task = DbConnection::userDatabase().run(
        [](QSqlDatabase &db) { runSql(db, QStringLiteral("DELETE FROM cache WHERE local_user_id IS NULL")); });
    co_await std::move(task);
    co_return Res<>::success(QStringLiteral("Record cleared successfully"));
}

QCoro::Task<bool> CacheDb::deleteUnreadable(qint64 id, QString value, CacheScope scope) const
{
    const std::optional<QString> owner = _localUserId(scope);
    // The value passes through textValue just as it does when written, so both sides of the
    // comparison have the same form.
    QVariantList values { id, textValue(value) };
    // The id alone would not do, because create and change keep the id when they replace a value.
    // If a reader saw "x" in row 5 and a writer has since stored "y" there, the condition matches
    // nothing, "y" stays and the result is false.
    const QString sql =
        QStringLiteral("DELETE FROM cache WHERE id = ? AND value = ? AND %1").arg(_scopeExpression(owner, values));
    auto task = DbConnection::userDatabase().run([sql, values](QSqlDatabase &db) {
        QSqlQuery q = runSql(db, sql, values);
        return q.numRowsAffected() > 0;
    });
    const bool deleted = co_await std::move(task);
    co_return deleted;
}

// Starts no transaction and no job of its own, so the deletion stands or falls with the caller's
// other changes. Global rows with the same keys stay.
void CacheDb::deleteKeys(QSqlDatabase &db, const QString &localUserId, const QStringList &keys)
{
    // Without keys there is nothing to delete, and the IN list would have no entries.
    if (keys.isEmpty())
        return;
    // The learner's id comes first, then one value per key: two keys give three bound values.
    QVariantList values { localUserId };
    bindEach(values, keys);
    runSql(
        db,
        QStringLiteral("DELETE FROM cache WHERE local_user_id = ? AND key IN (%1)").arg(sqlPlaceholders(keys.size())),
        values);
}
