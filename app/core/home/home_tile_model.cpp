/*
 * Holds the tiles of one action grid and serves them to views by role and to QML callers as a map.
 * setTiles() replaces the whole list in a model reset, and activate() runs the action stored with
 * a tile. Rows outside the list give empty results or do nothing.
 */
#include "home_tile_model.h"

HomeTileModel::HomeTileModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int HomeTileModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a tile, and tiles have no children.
    return parent.isValid() ? 0 : int(_tiles.size());
}

QVariant HomeTileModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const HomeTile &tile = _tiles[std::size_t(index.row())];
    switch (role) {
    case KeyRole:
        return tile.key;
    case Qt::DisplayRole:
    case TitleRole:
        return tile.title;
    case IconRole:
        return tile.icon;
    case TileColorRole:
        return tile.color;
    case TintRole:
        return tile.tint;
    case SvgRole:
        return tile.svg;
    default:
        return {};
    }
}

QHash<int, QByteArray> HomeTileModel::roleNames() const
{
    // These names match the keys of the map from get(), so QML reads a tile the same way through
    // either; change both together.
    return { { KeyRole, "key" },   { TitleRole, "title" }, { IconRole, "icon" }, { TileColorRole, "tileColor" },
             { TintRole, "tint" }, { SvgRole, "svg" } };
}

void HomeTileModel::setTiles(std::vector<HomeTile> tiles)
{
    // Compared before the move below, which gives up the contents of tiles.
    const bool countChanges = tiles.size() != _tiles.size();
    beginResetModel();
    _tiles = std::move(tiles);
    endResetModel();
    // Sent after the reset has ended, so a listener that asks for the count or a row sees the new
    // tiles.
    if (countChanges)
        emit countChanged();
}

QVariantMap HomeTileModel::get(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const HomeTile &tile = _tiles[std::size_t(row)];
    return { { QStringLiteral("key"), tile.key },   { QStringLiteral("title"), tile.title },
             { QStringLiteral("icon"), tile.icon }, { QStringLiteral("tileColor"), tile.color },
             { QStringLiteral("tint"), tile.tint }, { QStringLiteral("svg"), tile.svg } };
}

void HomeTileModel::activate(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // A copy: the action may replace the tiles.
    const std::function<void()> action = _tiles[std::size_t(row)].onTap;
    // A tile may have no action; calling an empty std::function would throw.
    if (action)
        action();
}
