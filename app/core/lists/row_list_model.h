#pragma once

#include <QAbstractListModel>
#include <QByteArrayList>
#include <QList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

// A list for a view whose rows are maps from role name to value, the roles fixed when the list is
// made: the controller turns each record into its row once. loaded tells an empty answer from a
// list not read yet; a change to one row signals that row alone.
class RowListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the controllers")
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit RowListModel(QByteArrayList roles, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool loaded() const { return _loaded; }
    int count() const { return int(_rows.size()); }
    const QList<QVariantMap> &rows() const { return _rows; }
    const QVariantMap &row(int index) const { return _rows.at(index); }
    // One row as a map (an empty map outside the list).
    Q_INVOKABLE QVariantMap get(int row) const;

    // Replaces every row and marks the list loaded.
    void setRows(QList<QVariantMap> rows);
    // Adds a row at the end.
    void append(QVariantMap row);
    // Replaces the given values of one row; the other values stay.
    void update(int index, const QVariantMap &values);
    // Sets one role of every row from its row; unchanged rows are not reported.
    void update(const QByteArray &role, const std::function<QVariant(const QVariantMap &)> &value);

signals:
    void loadedChanged();
    void countChanged();

private:
    QByteArrayList _roles;
    QList<QVariantMap> _rows;
    bool _loaded = false;
};
