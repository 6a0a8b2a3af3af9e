#pragma once

#include "user_db_schema.h"
#include "model/json/json_fields.h"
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
// For a statement run many times in one job: prepareSql once (forward only), then runPrepared
// with each set of values (bound in order). Both throw DatabaseError naming the statement.
QSqlQuery prepareSql(QSqlDatabase &db, const QString &sql);
void runPrepared(QSqlQuery &query, const QVariantList &values);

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

// What a query's columns are, worked out once per query rather than once per row.
struct ResultColumn
{
    QString name;
    std::string key;
    const ColumnDef *column;
    // A name given again later in the result (a join): the later value is the row's.
    bool shadowed = false;
};
std::vector<ResultColumn> resultColumns(const QSqlQuery &query, const TableDef &table);
// One cell as readRow gives it: NULL in a column that allows none and a value of another kind
// than its column's throw DatabaseError (checkCell alone checks without converting).
void checkCell(const QVariant &value, const ResultColumn &result, const TableDef &table);
Json cellValue(const QVariant &value, const ResultColumn &result, const TableDef &table);

// The current row of a query read by column name with JsonReader's calls (required, optional,
// value, has), giving what JsonReader gives over readRow's JSON of the row, errors included,
// without building that JSON: a record that reads its fields through a reader type reads its rows
// about as fast as the cells can be read.
class RowReader
{
public:
    // Checks every cell of the row as readRow does (DatabaseError on a NULL or a kind its column
    // does not allow).
    RowReader(const QSqlQuery &query, const std::vector<ResultColumn> &columns, const TableDef &table);

    bool has(const char *key) const
    {
        const int i = indexOf(key);
        return i >= 0 && !_query.value(i).isNull();
    }

    template <typename T>
    T required(const char *key) const
    {
        const int i = indexOf(key);
        if (i >= 0) {
            const QVariant value = _query.value(i);
            if (!value.isNull()) {
                if (std::optional<T> fast = direct<T>(value, _columns[std::size_t(i)]))
                    return std::move(*fast);
            }
        }
        const Json object = jsonOf(key, i);
        return JsonReader(object).template required<T>(key);
    }

    template <typename T>
    std::optional<T> optional(const char *key) const
    {
        const int i = indexOf(key);
        if (i < 0)
            return std::nullopt;
        const QVariant value = _query.value(i);
        if (value.isNull())
            return std::nullopt;
        if (std::optional<T> fast = direct<T>(value, _columns[std::size_t(i)]))
            return fast;
        const Json object = jsonOf(key, i);
        return JsonReader(object).template optional<T>(key);
    }

    template <typename T>
    T value(const char *key, T fallback) const
    {
        std::optional<T> found = optional<T>(key);
        return found ? std::move(*found) : std::move(fallback);
    }

private:
    int indexOf(const char *key) const;
    // A one-member object of the cell (or none when the column is not in the result), for the
    // JSON reader's rules and messages on the uncommon paths.
    Json jsonOf(const char *key, int index) const;

    // The value where the stored kind is the column's and the record's type reads it as is.
    template <typename T>
    static std::optional<T> direct(const QVariant &value, const ResultColumn &result)
    {
        if (!result.column)
            return std::nullopt;
        const int stored = value.typeId();
        const SqlKind kind = result.column->kind;
        if constexpr (std::is_same_v<T, QString>) {
            if (kind == SqlKind::Text && stored == QMetaType::QString)
                return value.toString();
        } else if constexpr (std::is_same_v<T, qint64> || jsonfields::IsDuration<T>::value) {
            if (kind == SqlKind::Integer && stored == QMetaType::LongLong)
                return T(value.toLongLong());
        } else if constexpr (std::is_same_v<T, double>) {
            if (kind == SqlKind::Real && stored == QMetaType::Double && std::isfinite(value.toDouble()))
                return value.toDouble();
        } else if constexpr (std::is_same_v<T, bool>) {
            if (kind == SqlKind::Boolean && stored == QMetaType::LongLong)
                return value.toLongLong() != 0;
        }
        return std::nullopt;
    }

    const QSqlQuery &_query;
    const std::vector<ResultColumn> &_columns;
    const TableDef &_table;
};

// Every row of the query as a record through Record::fromFields(const RowReader &), each handed
// to visit as it is read; none is kept.
template <typename Record, typename Visit>
void visitRecords(QSqlQuery &query, const TableDef &table, Visit &&visit)
{
    std::vector<ResultColumn> columns;
    while (query.next()) {
        if (columns.empty())
            columns = resultColumns(query, table);
        visit(Record::fromFields(RowReader(query, columns, table)));
    }
}

// Every row of the query as a record through Record::fromFields(const RowReader &).
template <typename Record>
std::vector<Record> readRecords(QSqlQuery &query, const TableDef &table)
{
    std::vector<Record> records;
    visitRecords<Record>(query, table, [&records](Record &&record) { records.push_back(std::move(record)); });
    return records;
}

// A text value to bind: an absent one binds NULL.
QVariant textOrNull(const std::optional<QString> &value);
QVariant intOrNull(const std::optional<qint64> &value);

// The value of a record's JSON member as a bound value for a column of the given kind: a missing
// or null member binds NULL, a flag binds 0 or 1, an object or list binds its JSON text.
QVariant boundValue(const Json &record, const char *key, SqlKind kind);

// Of the rows found for a key that should be unique, the newest (the first, when the rows are
// ordered by id descending); more than one is logged as a duplicate left by an older file.
std::optional<Json> newestOf(std::vector<Json> rows, const QString &what);
