#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// Return and Enter press the focused button as Space does: a button reached by Tab acts on either
// key, the way a learner expects of a button that shows the focus. Only a key that nothing took on
// its way up from the focused control reaches the window's content item, where this one watches:
// a control or page that gives Return a meaning of its own (a text field, the word game's submit,
// a dialog's own answer) keeps it. The application root watches its window with one
// (ReturnPress { window: root.Window.window }).
class ReturnPress : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)

public:
    explicit ReturnPress(QObject *parent = nullptr);

    QQuickWindow *window() const { return _window; }
    void setWindow(QQuickWindow *window);

signals:
    void windowChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QQuickWindow> _window;
    QPointer<QQuickItem> _watched;
    // The button that Return pressed, until the key goes up.
    QPointer<QQuickItem> _pressed;
};
