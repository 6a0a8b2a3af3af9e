#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The system clipboard. Static in C++, and a singleton in QML.
class Clipboard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Clipboard(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // Puts the text on the clipboard and says so in a global message ("Text copied" unless a
    // message is given).
    Q_INVOKABLE static void copy(const QString &text, const QString &message = QString());
};
