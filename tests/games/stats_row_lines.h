#pragma once

#include <QList>
#include <QMap>
#include <QQuickItem>
#include <QString>

// How the chips of a game's stats row (a CentredFlow) stand on its lines.

// The number of chips on each line, from the top.
inline QList<int> chipsPerLine(const QList<QQuickItem *> &chips)
{
    QMap<int, int> lines;
    for (QQuickItem *chip : chips)
        ++lines[qRound(chip->y() + chip->height() / 2)];
    return lines.values();
}

// The same as text: "2+2" for two lines of two.
inline QString lineShape(const QList<int> &counts)
{
    QString shape;
    for (int n : counts)
        shape += (shape.isEmpty() ? QString() : QStringLiteral("+")) + QString::number(n);
    return shape;
}

// Whether the chips, as wide as they are drawn, fit the row's width on lines of two or more each,
// shared evenly in their order (five on two lines stand three and two).
inline bool drawnShareWithNoneAlone(QQuickItem *row, const QList<QQuickItem *> &chips)
{
    const qreal spacing = row->property("spacing").toReal();
    const int n = int(chips.size());
    for (int count = 1; 2 * count <= n; ++count) {
        bool fits = true;
        for (int line = 0, next = 0; line < count; ++line) {
            const int size = n / count + (line < n % count ? 1 : 0);
            qreal width = (size - 1) * spacing;
            for (int i = next; i < next + size; ++i)
                width += chips[i]->width();
            next += size;
            fits = fits && width <= row->width() + 0.5;
        }
        if (fits)
            return true;
    }
    return false;
}
