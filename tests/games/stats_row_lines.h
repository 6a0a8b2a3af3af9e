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

// The top of the question within the column that holds the row: it moves as the row's lines do.
inline qreal questionTop(QQuickItem *row, QQuickItem *question)
{
    return question->mapToItem(row->parentItem(), QPointF()).y();
}

// The numbers of the pills (their value), 9, 99 and so on to 99 999, shown in turn as a growing
// score would show them; the games' own figures do not reach them all (a Speed CBT run scores some
// thousands at most). After each, once the page is still, the chips must stand on the lines they
// stood on at first (`shape`) within the row's width, and the question at `top`. Gives what
// differed, empty when nothing did.
inline QString growFigures(QQuickItem *row, const QList<QQuickItem *> &chips, const QList<QQuickItem *> &pills,
                           QQuickItem *question, const QString &shape, qreal top)
{
    for (int number = 9; number <= 99999; number = number * 10 + 9) {
        for (QQuickItem *pill : pills) {
            if (!QQmlProperty::write(pill, QStringLiteral("value"), number))
                return QStringLiteral("%1 shows no %2").arg(pill->objectName()).arg(number);
        }
        if (!waitPostedEvents() || !waitSettled(question))
            return QStringLiteral("the page never settled at %1").arg(number);
        const QString now = lineShape(chipsPerLine(chips));
        if (now != shape)
            return QStringLiteral("the chips stood %1 at first, %2 at %3").arg(shape, now).arg(number);
        for (QQuickItem *chip : chips) {
            if (chip->x() < 0 || chip->x() + chip->width() > row->width() + 0.5)
                return QStringLiteral("%1 stood beyond the row (%2 to %3 of %4) at %5")
                    .arg(chip->objectName())
                    .arg(chip->x())
                    .arg(chip->x() + chip->width())
                    .arg(row->width())
                    .arg(number);
        }
        if (questionTop(row, question) != top)
            return QStringLiteral("the question moved from %1 to %2 at %3")
                .arg(top)
                .arg(questionTop(row, question))
                .arg(number);
    }
    return {};
}
