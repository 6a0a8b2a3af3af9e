/*
 * Keeps rows as maps and offers their keys to views as roles, numbered by position from
 * Qt::UserRole. Each method that changes the rows also sends the matching model signals, so views
 * stay in step. The drop-down helper uses each text as both value and label.
 */
#include "record_list_model.h"

QVariantList choiceItems(const QStringList &texts)
{
    QVariantList items;
    for (const QString &text : texts)
        items.append(QVariantMap { { QStringLiteral("value"), text }, { QStringLiteral("label"), text } });
    return items;
}

RecordListModel::RecordListModel(QByteArrayList roleNames, QObject *parent)
    : QAbstractListModel(parent)
    , _roles(std::move(roleNames))
{
}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    // With the roles "a" and "b", Qt::UserRole + 1 gives column 1 and reads "b"; built-in roles
    // such as Qt::DisplayRole give a negative column and an empty value.
    const int column = role - Qt::UserRole;
    if (!index.isValid() || index.row() >= count() || column < 0 || column >= _roles.size())
        return {};
    return _rows.at(index.row()).value(QString::fromLatin1(_roles.at(column)));
}

QHash<int, QByteArray> RecordListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < _roles.size(); ++i)
        names.insert(Qt::UserRole + i, _roles.at(i));
    return names;
}

void RecordListModel::setRows(QList<QVariantMap> rows)
{
    const int before = count();
    beginResetModel();
    _rows = std::move(rows);
    endResetModel();
    if (before != count())
        emit countChanged();
}

void RecordListModel::append(QVariantMap row)
{
    beginInsertRows(QModelIndex(), count(), count());
    _rows.append(std::move(row));
    endInsertRows();
    emit countChanged();
}

void RecordListModel::update(int index, const QVariantMap &values)
{
    if (index < 0 || index >= count())
        return;
    QList<int> roles;
    for (auto it = values.begin(); it != values.end(); ++it) {
        _rows[index].insert(it.key(), it.value());
        // A key that is no role is still stored, but the signal does not name it. If no key is a
        // role the list is empty, which Qt defines as all roles changed.
        const qsizetype role = _roles.indexOf(it.key().toLatin1());
        if (role >= 0)
            roles.append(Qt::UserRole + int(role));
    }
    emit dataChanged(this->index(index), this->index(index), roles);
}
