#pragma once

#include "model/json/json_types.h"
#include "storage/database/row_records.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <qcoro/qcorofwd.h>

#include <vector>

// The queries the built-in content readers share: rows of one table as maps keyed by column name
// (NULL in a NOT NULL column fails the query), every value bound.
namespace AssetDbRows {

using Row = Json;

// SELECT * FROM "table" WHERE condition, in the database's own order.
QCoro::Task<std::vector<Row>> select(QString table, QString condition, QVariantList values);
// The row with that id; no row fails with a not-found error.
QCoro::Task<Row> findById(QString table, qint64 id);
// "column" IN (?, ...) with the ids appended to values; a constant false condition when empty.
QString membership(const QString &column, const QList<qint64> &ids, QVariantList &values);

}
