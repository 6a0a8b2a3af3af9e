#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// Where the learner goes next: the home page or the package picker. Static in C++, and a
// singleton in QML.
class Helpers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Helpers(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // Where the learner goes once start-up or the details form is done: with no active package,
    // or no package setting, the package picker replaces the splash page or the first-run details
    // form and goes on top of any other page; otherwise every page is removed and "/home" is the
    // only page.
    Q_INVOKABLE static void goToHomePage();
};
