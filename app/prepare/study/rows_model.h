#pragma once

#include <QAbstractListModel>
#include <QByteArrayList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A list of rows with named fields, one role per field (the study and literature lists).
class RowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by the list controllers")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    RowsModel(QByteArrayList fields, QObject *parent);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(_rows.size()); }

    // Each row holds one value per field, in the fields' order.
    void setRows(QList<QVariantList> rows);
    const QList<QVariantList> &rows() const { return _rows; }

signals:
    void countChanged();

private:
    QByteArrayList _fields;
    QList<QVariantList> _rows;
};
