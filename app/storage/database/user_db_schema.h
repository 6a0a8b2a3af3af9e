#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The shape of the user database "drift_app.db" at its current schema version: the ten tables
// with their columns in order, the thirteen per-owner indexes of the first nine and the two
// indexes of the mistake-review queue.

enum class SqlKind { Integer, Text, Real, Boolean };

struct ColumnDef
{
    QString name;
    SqlKind kind;
    bool nullable;
    std::optional<int> defaultValue;
    QString constraint;

    // "name" TYPE NULL|NOT NULL [DEFAULT n] [constraint]
    QString definition() const;
};

struct TableDef
{
    QString name;
    QList<ColumnDef> columns;

    const ColumnDef *column(const QString &columnName) const;
    // CREATE TABLE IF NOT EXISTS "name" (...);
    QString createStatement() const;
};

namespace UserDbSchema {

inline constexpr int version = 7;

// The ten tables in creation order.
const QList<TableDef> &tables();
const TableDef &table(const QString &name);

// The eight tables that carry local_user_id, in upgrade order.
const QStringList &ownerTables();

// The thirteen index statements, in creation order.
const QStringList &ownershipIndexStatements();

// The mistake-review queue (version 7): its table and index statements, in creation order.
const QStringList &mistakeReviewStatements();

}
