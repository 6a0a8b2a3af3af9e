#pragma once

#include <QAbstractListModel>
#include <QByteArrayList>
#include <QList>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The entries of a drop-down (OutlinedDropdownButton) for a list of texts: [{value, label}].
QVariantList choiceItems(const QStringList &texts);

// A list of rows for a view, each row a map whose keys are the model's role names. The pages of
// community services show server records through it: the controller turns each record into its
// row once, and a change to one row signals that row alone.
class RecordListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    QML_ANONYMOUS

public:
    explicit RecordListModel(QByteArrayList roleNames, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(_rows.size()); }
    const QVariantMap &row(int index) const { return _rows.at(index); }
    Q_INVOKABLE QVariantMap get(int index) const
    {
        return index >= 0 && index < count() ? _rows.at(index) : QVariantMap();
    }

    void setRows(QList<QVariantMap> rows);
    void append(QVariantMap row);
    // Replaces the given values of one row; the other values stay.
    void update(int index, const QVariantMap &values);

signals:
    void countChanged();

private:
    QByteArrayList _roles;
    QList<QVariantMap> _rows;
};
