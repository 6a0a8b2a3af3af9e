#pragma once

#include <QAbstractListModel>
#include <QQmlEngine>
#include <QString>

#include <vector>

// The thirty tiles of the board (six rows of five) and the twenty-eight keys of the on-screen
// keyboard, as lists the page draws. Updates signal only the entries that changed, so a letter
// typed redraws one tile.

// Mark of a tile or key for the views: none, or a LetterEvaluation.
namespace WordMark {
enum Value { None = -1, Correct = 0, Hidden = 1, Present = 2, Absent = 3 };
}

class WordTilesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { LetterRole = Qt::UserRole + 1, MarkRole, RowRole, ColumnRole, AccessibleNameRole };
    struct Tile
    {
        QString letter; // upper case, or empty
        int mark = WordMark::None;
        bool operator==(const Tile &) const = default;
    };

    explicit WordTilesModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void update(const std::vector<Tile> &tiles);
    const std::vector<Tile> &tiles() const { return _tiles; }
    // The screen reader's name of a tile.
    static QString accessibleName(const Tile &tile, int row, int column);

private:
    std::vector<Tile> _tiles;
};

class WordKeysModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { KeyRole = Qt::UserRole + 1, FaceRole, MarkRole, KeyboardRowRole, WideRole, AccessibleNameRole };
    struct Key
    {
        QString key; // "a".."z", "enter" or "delete"
        int row = 0;
        int mark = WordMark::None;
    };

    explicit WordKeysModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Marks by key ("a".."z"); keys not named are unmarked.
    void update(const std::vector<int> &letterMarks);
    const std::vector<Key> &keys() const { return _keys; }
    static QString accessibleName(const Key &key);

private:
    std::vector<Key> _keys;
};
