#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>

class HomeTileModel;

// The tiles of "All Exam Contents": the Practice and Theory tiles of every exam content of the
// active package, as built when the page is made.
class ExamContentListController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractListModel *tiles READ tiles CONSTANT)

public:
    explicit ExamContentListController(QObject *parent = nullptr);

    QAbstractListModel *tiles() const;
    // Runs the tap of the tile at row.
    Q_INVOKABLE void activate(int row);

private:
    HomeTileModel *_tiles;
};
