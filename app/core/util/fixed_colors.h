#pragma once

#include <QColor>
#include <QObject>
#include <QQmlEngine>

// Colours that stay the same in every edition and in light and dark: the colour of a performance
// percentage and a muted grey. Static in C++, and a singleton in QML.
class FixedColors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor mutedText READ mutedText CONSTANT)

public:
    explicit FixedColors(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // Red 700 below 41, green 700 from 71, deep orange 400 in between.
    Q_INVOKABLE static QColor performanceColor(double percent);
    // Grey 600: unselected items of the bottom navigation bar.
    static QColor mutedText() { return QColor(0x75, 0x75, 0x75); }
};
