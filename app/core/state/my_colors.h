#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Neutral colours that follow the theme in force (App::lightDark); each is resolved at the moment
// it is read.
class MyColors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor greyFg READ greyFg NOTIFY changed)
    Q_PROPERTY(QColor blackFg READ blackFg NOTIFY changed)
    Q_PROPERTY(QColor whiteBg READ whiteBg NOTIFY changed)
    Q_PROPERTY(QColor greyShadow READ greyShadow NOTIFY changed)

public:
    explicit MyColors(QObject *parent = nullptr);
    static MyColors *create(QQmlEngine *, QJSEngine *) { return new MyColors; }

    QColor greyFg() const;            // grey 800 / grey 400
    QColor blackFg() const;           // black / grey 400
    QColor whiteBg() const;           // white / FF121212
    QColor greyShadow() const;        // grey 200 / grey 700
    Q_INVOKABLE QColor black() const; // black / grey 200
    // White in light mode; in dark mode the given colour, else FF121212.
    Q_INVOKABLE QColor white(const QColor &dark = QColor()) const;

signals:
    // The theme mode changed.
    void changed();
};
