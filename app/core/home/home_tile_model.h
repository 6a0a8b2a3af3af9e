#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

// One tile of a home action grid: what ItemSlab shows and what a tap does.
struct HomeTile
{
    QString key; // a short stable name ("practice-1", "more"); the tile's objectName is "tile_" + key
    QString title;
    QString icon; // Material icon name
    QColor color; // the accent of the tile
    QColor tint;  // mixed into the icon square
    std::function<void()> onTap;
    QString svg; // an SVG asset path ("assets/icons/study_materials.svg"); the icon, when set, is drawn instead
};

// The tiles of one place of the home page, in their order.
class HomeTileModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by MainPageController")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { KeyRole = Qt::UserRole + 1, TitleRole, IconRole, TileColorRole, TintRole, SvgRole };

    explicit HomeTileModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setTiles(std::vector<HomeTile> tiles);
    const std::vector<HomeTile> &tiles() const { return _tiles; }

    // The tile at row as {key, title, icon, tileColor, tint}; empty for a row that is not there.
    Q_INVOKABLE QVariantMap get(int row) const;
    // Runs the tap action of the tile at row.
    Q_INVOKABLE void activate(int row);

signals:
    void countChanged();

private:
    std::vector<HomeTile> _tiles;
};
