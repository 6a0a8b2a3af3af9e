#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// Return and Enter press the focused button as Space does: a button reached by Tab acts on either
// key, the way a learner expects of a button that shows the focus. The key is offered first to the
// button and the items around it, as the window would hand it on (up to the popup the button stands
// in): a control or page that gives Return a meaning of its own (the word game's submit, a
// dialog's own answer) keeps it, and only a key that none of them took presses the button. The
// application root watches its window with one (ReturnPress { window: root.Window.window }).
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
    // The button that Return pressed, until the key goes up.
    QPointer<QQuickItem> _pressed;
};
