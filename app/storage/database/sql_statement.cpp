#include "sql_statement.h"

#include "model/json/json_fields.h"
#include "storage/storage_log.h"
#include "support/errors.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlRecord>

QSqlQuery runSql(QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DatabaseError(QStringLiteral("%1 (in: %2)").arg(query.lastError().text(), sql));
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw DatabaseError(QStringLiteral("%1 (in: %2)").arg(query.lastError().text(), sql));
    return query;
}

QString sqlPlaceholders(qsizetype count)
{
    QStringList marks;
    marks.fill(QStringLiteral("?"), count);
    return marks.join(QStringLiteral(", "));
}

namespace {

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

nlohmann::ordered_json readRow(const QSqlQuery &query, const TableDef &table)
{
    nlohmann::ordered_json row = nlohmann::ordered_json::object();
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        const QVariant value = query.value(i);
        const std::string key = name.toStdString();
        const ColumnDef *column = table.column(name);
        if (value.isNull()) {
            if (column && !column->nullable)
                throw DatabaseError(QStringLiteral("Column %1 of %2 holds NULL").arg(name, table.name));
            row[key] = nullptr;
            continue;
        }
        if (!column) {
            row[key] = untyped(value);
            continue;
        }
        // The stored value must be of the column's kind: text "abc" in an integer column is an
        // error, not 0. (SQLite turns text that looks like a number into that number when it is
        // stored in a numeric column, so what remains text there is not a number.)
        const int stored = value.typeId();
        const bool integer = stored == QMetaType::LongLong || stored == QMetaType::Int || stored == QMetaType::ULongLong
            || stored == QMetaType::UInt;
        const bool real = stored == QMetaType::Double;
        const auto mismatch = [&](const char *expected) {
            return DatabaseError(QStringLiteral("Column %1 of %2 holds %3, not %4")
                                     .arg(name, table.name, storedKindName(value), QLatin1String(expected)));
        };
        switch (column->kind) {
        case SqlKind::Integer:
            if (!integer)
                throw mismatch("an integer");
            row[key] = value.toLongLong();
            break;
        case SqlKind::Real:
            if (!integer && !real)
                throw mismatch("a number");
            row[key] = value.toDouble();
            break;
        case SqlKind::Boolean:
            if (!integer)
                throw mismatch("an integer flag");
            row[key] = value.toLongLong() != 0;
            break;
        case SqlKind::Text:
            if (stored == QMetaType::QByteArray)
                throw mismatch("text");
            row[key] = value.toString().toStdString();
            break;
        }
    }
    return row;
}

std::vector<nlohmann::ordered_json> readRows(QSqlQuery &query, const TableDef &table)
{
    std::vector<nlohmann::ordered_json> rows;
    while (query.next())
        rows.push_back(readRow(query, table));
    return rows;
}

QVariant textOrNull(const std::optional<QString> &value)
{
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
        default:
            return QVariant(QMetaType(QMetaType::LongLong));
        }
    };
    if (it == record.end() || it->is_null())
        return nullOf();
    const auto &v = *it;
    if (v.is_boolean())
        return QVariant(qint64(v.get<bool>() ? 1 : 0));
    if (v.is_number_integer())
        return kind == SqlKind::Real ? QVariant(v.get<double>()) : QVariant(v.get<qint64>());
    if (v.is_number_float())
        return kind == SqlKind::Real ? QVariant(v.get<double>()) : QVariant(qint64(v.get<double>()));
    if (v.is_string())
        return QVariant(QString::fromStdString(v.get<std::string>()));
    return QVariant(QString::fromStdString(v.dump()));
}

std::optional<nlohmann::ordered_json> newestOf(std::vector<nlohmann::ordered_json> rows, const QString &what)
{
    if (rows.empty())
        return std::nullopt;
    if (rows.size() > 1)
        qCWarning(lcStorage).noquote() << "user database:" << rows.size() << "rows for" << what << "- using the newest";
    return std::move(rows.front());
}
