#pragma once

#include "test_wait.h"

#include <QList>
#include <QMap>
#include <QQmlProperty>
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

// A game's stats row on its page: the row, its chips (the clock first, then the pills, each with
// a number) and the question under it.
struct StatsRow
{
    QQuickItem *row = nullptr;
    QList<QQuickItem *> chips;
    QQuickItem *question = nullptr;

    QList<QQuickItem *> pills() const { return chips.mid(1); }
    // Where they stand: the chips on each line ("2+2"), the pills' forms and, with the question,
    // its top within the column that holds the row (it moves as the row's lines do).
    QString places(bool withQuestion = true) const
    {
        QString text = lineShape(chipsPerLine(chips));
        for (QQuickItem *pill : pills())
            text += pill->property("compact").toBool() ? QStringLiteral(", compact") : QStringLiteral(", wide");
        if (withQuestion)
            text += QStringLiteral(", the question at %1").arg(question->mapToItem(row->parentItem(), QPointF()).y());
        return text;
    }
    // The numbers of the pills (their value) shown in turn as a growing score would show them, up
    // to 99 999, each length of digits as 9s and as a 4 and 0s (among the widest numbers of their
    // length in the theme's typeface, whose digits differ in width); the games' own figures do not
    // reach them all (a Speed CBT run scores some thousands at most). After each, once the page is
    // still, everything must stand where it stood at first (`first`, of places()), every chip
    // within the row's width. Gives what differed, empty when nothing did.
    QString growFigures(const QString &first) const
    {
        for (int number : { 9, 40, 99, 400, 999, 4000, 9999, 40000, 99999 }) {
            for (QQuickItem *pill : pills()) {
                if (!QQmlProperty::write(pill, QStringLiteral("value"), number))
                    return QStringLiteral("%1 shows no %2").arg(pill->objectName()).arg(number);
            }
            if (!waitPostedEvents() || !waitSettled(question))
                return QStringLiteral("the page never settled at %1").arg(number);
            const QString now = places();
            if (now != first)
                return QStringLiteral("stood %1 at first, %2 at %3").arg(first, now).arg(number);
            for (QQuickItem *chip : chips) {
                if (chip->x() < 0 || chip->x() + chip->width() > row->width() + 0.5)
                    return QStringLiteral("%1 stood beyond the row (%2 to %3 of %4) at %5")
                        .arg(chip->objectName())
                        .arg(chip->x())
                        .arg(chip->x() + chip->width())
                        .arg(row->width())
                        .arg(number);
            }
        }
        return {};
    }
};
