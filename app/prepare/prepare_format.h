#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The small layout and text rules of the preparation views, for QML.
class PrepareFormat : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit PrepareFormat(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // Practice-type cards per row for the width they have: 3 from 840, 2 from 560, else 1.
    Q_INVOKABLE static int practiceTypeColumns(double width);
    // The width of one practice-type card, 16 between cards.
    Q_INVOKABLE static double practiceTypeCardWidth(double width);
    // The default supporting text of a subject tile: "12 topics - 3 sessions", either part left
    // out when its count is 0, empty when both are.
    Q_INVOKABLE static QString courseSupportingText(int topics, int sessions);
    // A drop-down value with two digits ("05").
    Q_INVOKABLE static QString twoDigits(int value);
};
