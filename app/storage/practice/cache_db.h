#pragma once

#include "model/practice/cache.h"
#include "model/server/res.h"

#include <QString>
#include <QVariantList>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <optional>

class QSqlDatabase;

// Who owns a cache row: the active local learner (user) or nobody (global, shared by all).
enum class CacheScope { user, global };

// "CacheScope.user" or "CacheScope.global".
QString toString(CacheScope scope);

// The key-value rows of the user database's cache table. At most one row per scope and key:
// every look-up-then-write runs as one job in one transaction on the worker. Keeps no state.
class CacheDb
{
public:
    // The row of key in scope, or none. A user-scope call needs an active learner.
    QCoro::Task<std::optional<Cache>> fetchByKey(QString key, CacheScope scope) const;
    // Inserts the row of the record's key in scope, or, when it exists, replaces its value and
    // updated_at. The record's own id and times are not used.
    QCoro::Task<void> create(Cache cache, CacheScope scope) const;
    // Sets value and updated_at of the row with that id in scope.
    QCoro::Task<void> updateValue(qint64 id, Cache cache, CacheScope scope) const;
    // "Record deleted successfully" when a row went, else "Operation failed".
    QCoro::Task<Res<>> deleteByKey(QString key, CacheScope scope) const;
    // Deletes every global row and no learner's row; always "Record cleared successfully".
    QCoro::Task<Res<>> deleteAll() const;
    // Reads the value of key in scope (none when there is no row), hands it to change and stores
    // what change gives (nothing when it gives none), all as one job in one transaction on the
    // worker: overlapping changes of one row are applied one after the other, none is lost.
    // change runs on the worker thread and must not touch UI objects; what it throws rolls the
    // job back and reaches the caller. True when a value was stored.
    using ValueChange = std::function<std::optional<QString>(const std::optional<QString> &current)>;
    QCoro::Task<bool> change(QString key, CacheScope scope, ValueChange change) const;
    // Deletes the row with that id in scope only while it still holds value (a row found
    // unreadable; a newer value written meanwhile stays). True when a row went.
    QCoro::Task<bool> deleteUnreadable(qint64 id, QString value, CacheScope scope) const;
    // Worker side, inside the caller's transaction: deletes the learner's rows of these keys.
    static void deleteKeys(QSqlDatabase &db, const QString &localUserId, const QStringList &keys);

private:
    // The learner id of a scope: the active learner for user, none for global.
    static std::optional<QString> _localUserId(CacheScope scope);
    // "local_user_id = ?" (its value appended to values) or "local_user_id IS NULL".
    static QString _scopeExpression(const std::optional<QString> &localUserId, QVariantList &values);
    static Res<> _deleteResult(int deleted);
};
