#pragma once

#include "user_db_schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <nlohmann/json.hpp>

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
nlohmann::ordered_json readRow(const QSqlQuery &query, const TableDef &table);
std::vector<nlohmann::ordered_json> readRows(QSqlQuery &query, const TableDef &table);

// A text value to bind: an absent one binds NULL.
QVariant textOrNull(const std::optional<QString> &value);
QVariant intOrNull(const std::optional<qint64> &value);
