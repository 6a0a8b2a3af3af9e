/*
 * Holds the board and the on-screen keyboard as flat lists with a fixed number of entries, filled
 * in the constructors. Each update compares the new state with the stored one, and stores and
 * signals only the entries that differ. The views then read the new values back through data(),
 * under the names given by roleNames(). Since entries are never added or removed later,
 * dataChanged is the only signal these updates need.
 */
#include "word_board_models.h"

WordTilesModel::WordTilesModel(QObject *parent)
    : QAbstractListModel(parent)
    , _tiles(30)
{
}

int WordTilesModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so a valid parent gets 0 rows.
    return parent.isValid() ? 0 : int(_tiles.size());
}

QString WordTilesModel::accessibleName(const Tile &tile, int row, int column)
{
    // An empty tile is named by its place, counted from 1; a filled one by its letter and mark.
    if (tile.letter.isEmpty())
        return QStringLiteral("Empty tile, row %1, column %2").arg(row + 1).arg(column + 1);
    switch (tile.mark) {
    case WordMark::Correct:
        return tile.letter + QStringLiteral(", correct position");
    case WordMark::Present:
        return tile.letter + QStringLiteral(", present in another position");
    case WordMark::Absent:
        return tile.letter + QStringLiteral(", not in the word");
    case WordMark::Hidden:
        return tile.letter + QStringLiteral(", position not revealed");
    // A letter without a mark lands here, such as one still being typed.
    default:
        return tile.letter + QStringLiteral(", not submitted");
    }
}

QVariant WordTilesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(_tiles.size()))
        return QVariant();
    const Tile &tile = _tiles[std::size_t(index.row())];
    switch (role) {
    case LetterRole:
        return tile.letter;
    case MarkRole:
        return tile.mark;
    case RowRole:
        // Tiles are stored row by row, five to a row: index 13 is row 2, column 3, both counted
        // from 0.
        return index.row() / 5;
    case ColumnRole:
        return index.row() % 5;
    case AccessibleNameRole:
        return accessibleName(tile, index.row() / 5, index.row() % 5);
    default:
        return QVariant();
    }
}

// The names that the views use for the roles; renaming one breaks the bindings to it.
QHash<int, QByteArray> WordTilesModel::roleNames() const
{
    return { { LetterRole, "letter" },
             { MarkRole, "mark" },
             { RowRole, "tileRow" },
             { ColumnRole, "tileColumn" },
             { AccessibleNameRole, "accessibleName" } };
}

void WordTilesModel::update(const std::vector<Tile> &tiles)
{
    // Tiles beyond the shorter of the two lists are left alone, so a short list keeps the old
    // tail.
    for (std::size_t i = 0; i < _tiles.size() && i < tiles.size(); ++i) {
        if (_tiles[i] == tiles[i])
            continue;
        // The tile is stored before the signal, because a view may call data() while handling it.
        _tiles[i] = tiles[i];
        const QModelIndex changed = index(int(i));
        emit dataChanged(changed, changed);
    }
}

WordKeysModel::WordKeysModel(QObject *parent)
    : QAbstractListModel(parent)
{
    // Rows of 10, 9 and 7 letters, plus enter and delete around the last one, make 28 keys.
    const char *const rows[] = { "qwertyuiop", "asdfghjkl", "zxcvbnm" };
    for (int row = 0; row < 3; ++row) {
        if (row == 2)
            _keys.push_back({ QStringLiteral("enter"), row });
        for (const char *c = rows[row]; *c; ++c)
            _keys.push_back({ QString(QLatin1Char(*c)), row });
        if (row == 2)
            _keys.push_back({ QStringLiteral("delete"), row });
    }
}

int WordKeysModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_keys.size());
}

QString WordKeysModel::accessibleName(const Key &key)
{
    if (key.key == QLatin1String("enter"))
        return QStringLiteral("Enter guess");
    if (key.key == QLatin1String("delete"))
        return QStringLiteral("Delete letter");
    QString name = QStringLiteral("Letter ") + key.key.toUpper();
    // Only correct and present are spoken; a key marked absent is named like an unmarked one.
    if (key.mark == WordMark::Correct)
        name += QStringLiteral(", confirmed correct");
    else if (key.mark == WordMark::Present)
        name += QStringLiteral(", present in another position");
    return name;
}

QVariant WordKeysModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(_keys.size()))
        return QVariant();
    const Key &key = _keys[std::size_t(index.row())];
    switch (role) {
    case KeyRole:
        return key.key;
    case FaceRole:
        // The delete key has an empty face, so the view has to draw something of its own for it.
        return key.key == QLatin1String("enter") ? QStringLiteral("ENTER")
                                                 : (key.key == QLatin1String("delete") ? QString() : key.key.toUpper());
    case MarkRole:
        return key.mark;
    case KeyboardRowRole:
        return key.row;
    case WideRole:
        // Enter and delete are the only keys with names longer than one character.
        return key.key.size() > 1;
    case AccessibleNameRole:
        return accessibleName(key);
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> WordKeysModel::roleNames() const
{
    return { { KeyRole, "key" },   { FaceRole, "face" },
             { MarkRole, "mark" }, { KeyboardRowRole, "keyboardRow" },
             { WideRole, "wide" }, { AccessibleNameRole, "accessibleName" } };
}

void WordKeysModel::update(const std::vector<int> &letterMarks)
{
    for (std::size_t i = 0; i < _keys.size(); ++i) {
        Key &key = _keys[i];
        int mark = WordMark::None;
        // The marks are indexed by letter, "a" at 0, so key "e" reads entry 4. A letter past the
        // end of the list, and the enter and delete keys, get no mark.
        if (key.key.size() == 1) {
            const std::size_t letter = std::size_t(key.key[0].unicode() - 'a');
            mark = letter < letterMarks.size() ? letterMarks[letter] : WordMark::None;
        }
        if (mark == key.mark)
            continue;
        key.mark = mark;
        const QModelIndex changed = index(int(i));
        emit dataChanged(changed, changed);
    }
}
