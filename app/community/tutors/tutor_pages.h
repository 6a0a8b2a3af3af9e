#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What the tutor pages ask of C++: the personal-tutor form and the finder's column count.
class TutorPages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TutorPages(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // "Get a Personal Tutor": the sign-up form (a setting) in the browser.
    Q_INVOKABLE static void openPersonalTutorForm();
    // The columns of the centre cards for the result area's width and the text scale.
    Q_INVOKABLE static int centerColumns(double width, double textScale);
};
