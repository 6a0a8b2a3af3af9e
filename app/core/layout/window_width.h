#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

// The width of the window an item is shown in, for layouts that follow the window's width
// (`WindowWidth.value`, attached to any item). It keeps the last width while the item is out of
// every window: the page stack takes a page out of its window before deleting it, and a width that
// fell to 0 then would lay the page out afresh (narrow parts built, grids placed again) while its
// item tree is being taken apart. 0 until the item has been in a window.
class WindowWidth : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("WindowWidth is an attached property: WindowWidth.value")
    QML_ATTACHED(WindowWidth)
    Q_PROPERTY(double value READ value NOTIFY valueChanged)

public:
    explicit WindowWidth(QObject *parent = nullptr);
    static WindowWidth *qmlAttachedProperties(QObject *object) { return new WindowWidth(object); }

    double value() const { return _value; }

signals:
    void valueChanged();

private:
    void follow(QQuickWindow *window);
    void setValue(double value);

    QPointer<QQuickWindow> _window;
    QMetaObject::Connection _widthFollower;
    double _value = 0;
};
