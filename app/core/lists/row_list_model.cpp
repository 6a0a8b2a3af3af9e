/*
 * Serves rows to a view by role number: Qt::UserRole plus the role's position in _roles, a rule
 * that roleNames, data and both updates share. New values are stored before dataChanged goes out,
 * because views read them back through data. Rows are added or replaced only between the base
 * model's begin and end calls.
 */
#include "row_list_model.h"

RowListModel::RowListModel(QByteArrayList roles, QObject *parent)
    : QAbstractListModel(parent)
    , _roles(std::move(roles))
{
}

int RowListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant RowListModel::data(const QModelIndex &index, int role) const
{
    // With three roles, Qt::UserRole + 2 gives column 2; built-in roles such as Qt::DisplayRole
    // give a negative column and so an empty value.
    const int column = role - Qt::UserRole;
    if (!index.isValid() || index.row() >= _rows.size() || column < 0 || column >= _roles.size())
        return {};
    return _rows.at(index.row()).value(QString::fromUtf8(_roles.at(column)));
}

QHash<int, QByteArray> RowListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < _roles.size(); ++i)
        names.insert(Qt::UserRole + i, _roles.at(i));
    return names;
}

QVariantMap RowListModel::get(int row) const
{
    return row >= 0 && row < _rows.size() ? _rows.at(row) : QVariantMap();
}

void RowListModel::setRows(QList<QVariantMap> rows)
{
    // Compared before the move overwrites the old rows.
    const bool countChange = rows.size() != _rows.size();
    beginResetModel();
    _rows = std::move(rows);
    endResetModel();
    if (countChange)
        emit countChanged();
    // Holds on the first call only, even when that list is empty.
    if (!_loaded) {
        _loaded = true;
        emit loadedChanged();
    }
}

void RowListModel::append(QVariantMap row)
{
    beginInsertRows(QModelIndex(), count(), count());
    _rows.append(std::move(row));
    endInsertRows();
    emit countChanged();
}

void RowListModel::update(int index, const QVariantMap &values)
{
    if (index < 0 || index >= count())
        return;
    QList<int> roles;
    for (auto it = values.begin(); it != values.end(); ++it) {
        _rows[index].insert(it.key(), it.value());
        // A key outside _roles is stored but has no role number; if no key has one, the list stays
        // empty, which Qt reads as every role changed.
        const qsizetype role = _roles.indexOf(it.key().toUtf8());
        if (role >= 0)
            roles.append(Qt::UserRole + int(role));
    }
    emit dataChanged(this->index(index), this->index(index), roles);
}

void RowListModel::update(const QByteArray &role, const std::function<QVariant(const QVariantMap &)> &value)
{
    const int column = int(_roles.indexOf(role));
    if (column < 0)
        return;
    const QString key = QString::fromUtf8(role);
    for (int row = 0; row < _rows.size(); ++row) {
        const QVariant next = value(_rows.at(row));
        if (_rows.at(row).value(key) == next)
            continue;
        _rows[row].insert(key, next);
        const QModelIndex changed = index(row);
        emit dataChanged(changed, changed, { Qt::UserRole + column });
    }
}
