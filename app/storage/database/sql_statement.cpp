/*
 * Runs SQL with bound values and turns result rows into JSON or typed fields, holding the cells to
 * the table's column definitions. On the way in, boundValue and the OrNull helpers make the values
 * that runSql or runPrepared bind. On the way out, resultColumns matches the result's columns to
 * the definitions, and checkCell and cellValue then work cell by cell. Failures to prepare, run or
 * check end in a DatabaseError.
 */
#include "sql_statement.h"

#include "model/json/json_fields.h"
#include "storage/storage_log.h"
#include "support/errors.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlRecord>

QSqlQuery runSql(QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = prepareSql(db, sql);
    runPrepared(query, values);
    return query;
}

QSqlQuery prepareSql(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    // This has to be set before the query runs; the rows can then only be walked forward with
    // next(), which spares Qt from caching them.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DatabaseError(QStringLiteral("%1 (in: %2)").arg(query.lastError().text(), sql));
    return query;
}

void runPrepared(QSqlQuery &query, const QVariantList &values)
{
    // Position i fills the i-th placeholder, so a reused query needs a full set of values in the
    // same order at each run.
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        throw DatabaseError(QStringLiteral("%1 (in: %2)").arg(query.lastError().text(), query.lastQuery()));
}

QString sqlPlaceholders(qsizetype count)
{
    QStringList marks;
    // fill also resizes the list to count: 2 gives "?, ?" and 0 gives an empty string.
    marks.fill(QStringLiteral("?"), count);
    return marks.join(QStringLiteral(", "));
}

namespace {

// Converts a cell whose name the table does not define, such as a computed column, by its stored
// type alone; whatever is not a number or a bool becomes text. cellValue has already dealt with
// NULL.
nlohmann::ordered_json untyped(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::Bool:
        return value.toBool();
    default:
        return value.toString().toStdString();
    }
}

// How a stored value is named in an error.
QString storedKindName(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QStringLiteral("an integer");
    case QMetaType::Double:
        return QStringLiteral("a real number");
    case QMetaType::QByteArray:
        return QStringLiteral("a blob");
    default:
        return QStringLiteral("text");
    }
}

}

namespace {

nlohmann::ordered_json rowOf(const QSqlQuery &query, const std::vector<ResultColumn> &columns, const TableDef &table)
{
    nlohmann::ordered_json row = nlohmann::ordered_json::object();
    auto &members = row.get_ref<nlohmann::ordered_json::object_t &>();
    members.reserve(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // A shadowed cell is not checked either, so a NULL in it does not fail the row.
        if (columns[i].shadowed)
            continue;
        nlohmann::ordered_json value = cellValue(query.value(int(i)), columns[i], table);
        // The names left are distinct, so each is appended without looking for an earlier one.
        members.emplace_back(columns[i].key, std::move(value));
    }
    return row;
}

}

std::vector<ResultColumn> resultColumns(const QSqlQuery &query, const TableDef &table)
{
    const QSqlRecord record = query.record();
    std::vector<ResultColumn> columns;
    columns.reserve(std::size_t(record.count()));
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        // Marks earlier columns of the same name, so the last one wins: for id, name, id the first
        // id is shadowed and the row becomes name, id with the second id's value.
        for (ResultColumn &earlier : columns)
            earlier.shadowed = earlier.shadowed || earlier.name == name;
        // The definition is found by name alone, so a joined column that shares a name with this
        // table is held to this table's rules. The pointer is null for a name the table does not
        // define, and the checks then let its values through.
        columns.push_back({ name, name.toStdString(), table.column(name) });
    }
    return columns;
}

void checkCell(const QVariant &value, const ResultColumn &result, const TableDef &table)
{
    const ColumnDef *column = result.column;
    if (value.isNull()) {
        if (column && !column->nullable)
            throw DatabaseError(QStringLiteral("Column %1 of %2 holds NULL").arg(result.name, table.name));
        return;
    }
    if (!column)
        return;
    // The stored value must be of the column's kind: text "abc" in an integer column is an
    // error, not 0. (SQLite turns text that looks like a number into that number when it is
    // stored in a numeric column, so what remains text there is not a number.)
    const int stored = value.typeId();
    const bool integer = stored == QMetaType::LongLong || stored == QMetaType::Int || stored == QMetaType::ULongLong
        || stored == QMetaType::UInt;
    const bool real = stored == QMetaType::Double;
    const auto mismatch = [&](const char *expected) {
        return DatabaseError(QStringLiteral("Column %1 of %2 holds %3, not %4")
                                 .arg(result.name, table.name, storedKindName(value), QLatin1String(expected)));
    };
    switch (column->kind) {
    case SqlKind::Integer:
        if (!integer)
            throw mismatch("an integer");
        return;
    case SqlKind::Real:
        // A whole number may come back as an integer, so both kinds pass here and cellValue widens
        // them: a stored 5 is read as 5.0.
        if (!integer && !real)
            throw mismatch("a number");
        return;
    case SqlKind::Boolean:
        // Any integer passes as a flag; cellValue reads 0 as false and everything else, 2
        // included, as true.
        if (!integer)
            throw mismatch("an integer flag");
        return;
    case SqlKind::Text:
        // Only a blob is refused. A number in a text column passes and is read as its text, so 12
        // becomes "12".
        if (stored == QMetaType::QByteArray)
            throw mismatch("text");
        return;
    }
}

nlohmann::ordered_json cellValue(const QVariant &value, const ResultColumn &result, const TableDef &table)
{
    checkCell(value, result, table);
    if (value.isNull())
        return nullptr;
    if (!result.column)
        return untyped(value);
    switch (result.column->kind) {
    case SqlKind::Integer:
        return value.toLongLong();
    case SqlKind::Real:
        return value.toDouble();
    case SqlKind::Boolean:
        return value.toLongLong() != 0;
    case SqlKind::Text:
        return value.toString().toStdString();
    }
    // Reached only if kind holds none of the four values handled above.
    return nullptr;
}

nlohmann::ordered_json readRow(const QSqlQuery &query, const TableDef &table)
{
    return rowOf(query, resultColumns(query, table), table);
}

// Only references are kept, so the query, the columns and the table must outlive the reader. It
// serves just the row it was built on: once the query moves on, its reads would hit a row that was
// not checked here.
RowReader::RowReader(const QSqlQuery &query, const std::vector<ResultColumn> &columns, const TableDef &table)
    : _query(query)
    , _columns(columns)
    , _table(table)
{
    // Checking the whole row up front makes a bad cell fail even when the record never asks for
    // that column, as it would through readRow.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!columns[i].shadowed)
            checkCell(query.value(int(i)), columns[i], table);
    }
}

int RowReader::indexOf(const char *key) const
{
    // The last column of a name holds the row's value, as in readRow.
    for (int i = int(_columns.size()) - 1; i >= 0; --i) {
        if (_columns[std::size_t(i)].key == key)
            return i;
    }
    return -1;
}

Json RowReader::jsonOf(const char *key, int index) const
{
    // With index -1 the object stays empty, so JsonReader meets a missing key rather than a null
    // one and words its error accordingly.
    Json object = Json::object();
    if (index >= 0)
        object[key] = cellValue(_query.value(index), _columns[std::size_t(index)], _table);
    return object;
}

std::vector<nlohmann::ordered_json> readRows(QSqlQuery &query, const TableDef &table)
{
    std::vector<nlohmann::ordered_json> rows;
    std::vector<ResultColumn> columns;
    while (query.next()) {
        // The columns are worked out at the first row and reused for the rest; a result without
        // rows never needs them.
        if (columns.empty())
            columns = resultColumns(query, table);
        rows.push_back(rowOf(query, columns, table));
    }
    return rows;
}

QVariant textOrNull(const std::optional<QString> &value)
{
    // The absent case is a null QVariant that still carries the text type, unlike a present empty
    // string, which is passed on as a value.
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::QString));
}

QVariant intOrNull(const std::optional<qint64> &value)
{
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::LongLong));
}

QVariant boundValue(const nlohmann::ordered_json &record, const char *key, SqlKind kind)
{
    const auto it = record.find(key);
    const auto nullOf = [kind] {
        switch (kind) {
        case SqlKind::Text:
            return QVariant(QMetaType(QMetaType::QString));
        case SqlKind::Real:
            return QVariant(QMetaType(QMetaType::Double));
        // Integer and Boolean share the integer null, since flags are bound as 0 or 1.
        default:
            return QVariant(QMetaType(QMetaType::LongLong));
        }
    };
    if (it == record.end() || it->is_null())
        return nullOf();
    const auto &v = *it;
    if (v.is_boolean())
        return QVariant(qint64(v.get<bool>() ? 1 : 0));
    // The column's kind decides the bound type: 3 is bound as 3.0 for a Real column and as the
    // integer 3 for the others.
    if (v.is_number_integer())
        return kind == SqlKind::Real ? QVariant(v.get<double>()) : QVariant(v.get<qint64>());
    // Outside Real columns the fraction is cut off toward zero, so 3.7 binds 3 and -3.7 binds -3,
    // for a Text column too.
    if (v.is_number_float())
        return kind == SqlKind::Real ? QVariant(v.get<double>()) : QVariant(qint64(v.get<double>()));
    // A string is bound unchanged whatever the kind; it is not parsed as a number here.
    if (v.is_string())
        return QVariant(QString::fromStdString(v.get<std::string>()));
    return QVariant(QString::fromStdString(v.dump()));
}

std::optional<nlohmann::ordered_json> newestOf(std::vector<nlohmann::ordered_json> rows, const QString &what)
{
    if (rows.empty())
        return std::nullopt;
    // Duplicates are only reported; the surplus rows stay in the database. Which row counts as
    // newest rests entirely on the caller's ordering.
    if (rows.size() > 1)
        qCWarning(lcStorage).noquote() << "user database:" << rows.size() << "rows for" << what << "- using the newest";
    return std::move(rows.front());
}
