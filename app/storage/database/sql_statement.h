#pragma once

#include "user_db_schema.h"
#include "model/json/json_types.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <optional>
#include <vector>

// Worker-side helpers for running statements. Every value is bound; none is ever joined into
// the SQL text.

// Prepares sql, binds values in order and runs it; throws DatabaseError naming the statement.
QSqlQuery runSql(QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

// "?, ?, ?" for an IN (...) list of count elements. Callers give no rows for an empty list
// without running a statement.
QString sqlPlaceholders(qsizetype count);

// Appends every element of items to values, one bound value per element.
template <typename List>
void bindEach(QVariantList &values, const List &items)
{
    for (const auto &item : items)
        values << QVariant::fromValue(item);
}

// The current row as a map keyed by column name, in the order of the selected columns. Values
// take the kind of the table's column (integer, real, text, boolean for the two flag columns);
// NULL in a column that allows none is an error.
Json readRow(const QSqlQuery &query, const TableDef &table);
std::vector<Json> readRows(QSqlQuery &query, const TableDef &table);

// A text value to bind: an absent one binds NULL.
QVariant textOrNull(const std::optional<QString> &value);
QVariant intOrNull(const std::optional<qint64> &value);

// The value of a record's JSON member as a bound value for a column of the given kind: a missing
// or null member binds NULL, a flag binds 0 or 1, an object or list binds its JSON text.
QVariant boundValue(const Json &record, const char *key, SqlKind kind);

// Of the rows found for a key that should be unique, the newest (the first, when the rows are
// ordered by id descending); more than one is logged as a duplicate left by an older file.
std::optional<Json> newestOf(std::vector<Json> rows, const QString &what);
