/*
 * Serves rows of plain values to QML views, turning each field name into a role and a role number
 * back into a position in the row.
 */
#include "rows_model.h"

RowsModel::RowsModel(QByteArrayList fields, QObject *parent)
    : QAbstractListModel(parent)
    , _fields(std::move(fields))
{
}

int RowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant RowsModel::data(const QModelIndex &index, int role) const
{
    // Undoes the numbering of roleNames(): Qt::UserRole + 1 is field 0, Qt::UserRole + 3 is field
    // 2.
    const int field = role - Qt::UserRole - 1;
    if (!index.isValid() || index.row() >= rowCount() || field < 0 || field >= _fields.size())
        return {};
    const QVariantList &row = _rows[index.row()];
    // A row shorter than the field list gives an invalid value for its missing fields.
    return field < row.size() ? row[field] : QVariant();
}

QHash<int, QByteArray> RowsModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < _fields.size(); ++i)
        names.insert(Qt::UserRole + 1 + i, _fields[i]);
    return names;
}

void RowsModel::setRows(QList<QVariantList> rows)
{
    // Compared here because the move below overwrites the old rows.
    const bool countChanges = rows.size() != _rows.size();
    beginResetModel();
    _rows = std::move(rows);
    endResetModel();
    if (countChanges)
        emit countChanged();
}
