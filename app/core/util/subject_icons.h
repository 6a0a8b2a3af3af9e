#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The Material icon of a subject. Static in C++, and a singleton in QML.
class SubjectIcons : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SubjectIcons(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // The icon name for a subject (by its lower-cased name); "menu_book" for any other.
    Q_INVOKABLE static QString forSubject(const QString &subjectName);
};
