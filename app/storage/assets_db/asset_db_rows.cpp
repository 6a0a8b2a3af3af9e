/*
 * Runs the content readers' queries on the database's worker and turns the results into rows by
 * the table's definition. findById is a select narrowed to one id. membership runs nothing: it
 * builds a condition and extends the values list, both of which can then go to select.
 */
#include "asset_db_rows.h"

#include "asset_db_connection.h"
#include "asset_db_schema.h"
#include "model/json/json_fields.h"
#include "storage/database/sql_statement.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>

QCoro::Task<std::vector<AssetDbRows::Row>> AssetDbRows::select(QString table, QString condition, QVariantList values)
{
    const QString sql = QStringLiteral("SELECT * FROM \"%1\" WHERE %2").arg(table, condition);
    auto task = AssetDbConnection::instance().database().run([table, sql, values](QSqlDatabase &db) {
        QSqlQuery q = runSql(db, sql, values);
        // Read inside the job because a query may be used only on its connection's thread.
        return readRows(q, AssetDbSchema::table(table));
    });
    std::vector<Row> rows = co_await std::move(task);
    co_return rows;
}

QCoro::Task<AssetDbRows::Row> AssetDbRows::findById(QString table, qint64 id)
{
    auto task = select(table, QStringLiteral("\"id\" = ?"), { id });
    std::vector<Row> rows = co_await std::move(task);
    if (rows.size() != 1)
        throw DatabaseError(
            QStringLiteral("%1 rows of %2 with id %3; exactly one was expected").arg(rows.size()).arg(table).arg(id));
    Row row = std::move(rows.front());
    co_return row;
}

QString AssetDbRows::membership(const QString &column, const QList<qint64> &ids, QVariantList &values)
{
    if (ids.isEmpty())
        return QStringLiteral("0 = 1");
    // Placeholders bind by position, so values already in the list must belong to placeholders
    // earlier in the statement. Ids 4 and 9 append two values for two placeholders.
    bindEach(values, ids);
    return QStringLiteral("\"%1\" IN (%2)").arg(column, sqlPlaceholders(ids.size()));
}
