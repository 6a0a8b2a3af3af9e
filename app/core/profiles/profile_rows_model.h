#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

// A small list for the profile views: each row is a map from role name to value, the roles fixed
// when the list is made. loaded tells an empty answer from a list not read yet.
class ProfileRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the profile controllers")
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit ProfileRowsModel(QList<QByteArray> roles, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool loaded() const { return _loaded; }
    int count() const { return int(_rows.size()); }
    const QList<QVariantMap> &rows() const { return _rows; }
    // One row as a map (an empty map outside the list).
    Q_INVOKABLE QVariantMap get(int row) const;

    // Replaces every row and marks the list loaded.
    void setRows(QList<QVariantMap> rows);
    // Sets one role of every row from its row; unchanged rows are not reported.
    void update(const QByteArray &role, const std::function<QVariant(const QVariantMap &)> &value);

signals:
    void loadedChanged();
    void countChanged();

private:
    QList<QByteArray> _roles;
    QList<QVariantMap> _rows;
    bool _loaded = false;
};
