/*
 * Brings the user database file to the current schema when it is first opened. The stored version
 * decides the path: equal means nothing to do, 0 means create, a lower one means upgrade, and
 * others are refused. An upgrade from below version 4 needs an owner for the existing rows, so
 * that id is resolved first and then passed into the transaction that changes the schema.
 */
#include "user_database.h"

#include "sql_statement.h"
#include "user_db_schema.h"
#include "model/json/json_fields.h"
#include "storage/users/active_user_service.h"
#include "storage/users/default_profile_provider.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

UserDatabase::UserDatabase(QString filePath)
    : _worker(std::move(filePath))
{
}

QCoro::Task<> UserDatabase::_open()
{
    const int stored = co_await _worker.submit([](QSqlDatabase &db) {
        QSqlQuery query = runSql(db, QStringLiteral("PRAGMA user_version"));
        // A new SQLite file reports user_version 0, which is what leads to _create below.
        return query.next() ? query.value(0).toInt() : 0;
    });
    if (stored == schemaVersion)
        co_return;
    if (stored > schemaVersion || stored < 0)
        throw DatabaseError(QStringLiteral("The user database has schema version %1, newer than version %2 "
                                           "that this version of the application understands; it was left unchanged.")
                                .arg(stored)
                                .arg(schemaVersion));
    QString migrationUserId;
    // Resolved before the transaction is submitted, since it may wait for the profile provider.
    // Versions 4 and up already have owners, so they need no profile here.
    if (stored > 0 && stored < 4)
        migrationUserId = co_await _resolveMigrationUserId();
    // Named before the await: g++ 12 destroys the captures of a closure written inside a
    // co_await expression twice.
    auto job = [stored, migrationUserId](QSqlDatabase &db) {
        if (stored == 0)
            _create(db);
        else
            _upgrade(db, stored, migrationUserId);
        runSql(db, QStringLiteral("PRAGMA user_version = %1;").arg(schemaVersion));
    };
    co_await _worker.submitTransaction(std::move(job));
}

// Prefers the active learner, then the default profile; an empty id counts as none. Throwing here
// stops the opening before any schema change.
QCoro::Task<QString> UserDatabase::_resolveMigrationUserId()
{
    ActiveUserService &users = ActiveUserService::instance();
    if (users.localUserId() && !users.localUserId()->isEmpty())
        co_return *users.localUserId();
    if (DefaultProfileProvider::isInstalled()) {
        DefaultProfileProvider *profiles = &DefaultProfileProvider::instance();
        const std::optional<QString> id = co_await profiles->ensureDefaultProfile();
        if (id && !id->isEmpty()) {
            // The default profile also becomes the active learner, so the migrated rows belong to
            // whoever is active next.
            users.setLocalUserId(*id);
            co_return *id;
        }
    }
    throw StateError(QStringLiteral("A local user profile is required to migrate student records."));
}

// Tables come before the indexes that name them. The mistake-review table is met twice, and IF NOT
// EXISTS makes the second statement do nothing.
void UserDatabase::_create(QSqlDatabase &db)
{
    for (const TableDef &table : UserDbSchema::tables())
        runSql(db, table.createStatement());
    _createUserOwnershipIndexes(db);
    for (const QString &statement : UserDbSchema::mistakeReviewStatements())
        runSql(db, statement);
}

// The steps add up and must stay in ascending order: from version 3 all four run, from 5 the last
// two, from 6 only the last.
void UserDatabase::_upgrade(QSqlDatabase &db, int from, const QString &migrationUserId)
{
    if (from < 4) {
        // Nullable without a default, because SQLite refuses to add a NOT NULL column that has
        // none. Existing rows start as NULL and the backfill then fills them.
        const ColumnDef owner { QStringLiteral("local_user_id"), SqlKind::Text, true, std::nullopt, {} };
        for (const QString &table : UserDbSchema::ownerTables())
            runSql(db, QStringLiteral("ALTER TABLE \"%1\" ADD COLUMN %2;").arg(table, owner.definition()));
        _backfillLocalUserIds(db, migrationUserId);
        _createUserOwnershipIndexes(db);
    }
    // Comes after the backfill, so it also clears the owner just given to these cache rows.
    if (from < 5)
        runSql(db, QStringLiteral("UPDATE cache SET local_user_id = NULL WHERE key LIKE 'list_courses_for_exam%'"));
    if (from < 6) {
        // An upgraded table has this column last, a new one has it after is_uploaded, so rows must
        // be read by column name and not by position.
        const ColumnDef uploadedAt { QStringLiteral("uploaded_at"), SqlKind::Text, true, std::nullopt, {} };
        runSql(db, QStringLiteral("ALTER TABLE \"exam_result\" ADD COLUMN %1;").arg(uploadedAt.definition()));
    }
    // The queue rows; each learner's stored list moves into them at the learner's first call.
    if (from < 7)
        for (const QString &statement : UserDbSchema::mistakeReviewStatements())
            runSql(db, statement);
}

void UserDatabase::_createUserOwnershipIndexes(QSqlDatabase &db)
{
    for (const QString &statement : UserDbSchema::ownershipIndexStatements())
        runSql(db, statement);
}

// Only rows without an owner are touched. The table name is formatted in because SQL cannot bind
// identifiers; the id is bound.
void UserDatabase::_backfillLocalUserIds(QSqlDatabase &db, const QString &migrationUserId)
{
    for (const QString &table : UserDbSchema::ownerTables())
        runSql(db, QStringLiteral("UPDATE %1 SET local_user_id = ? WHERE local_user_id IS NULL").arg(table),
               { migrationUserId });
}
