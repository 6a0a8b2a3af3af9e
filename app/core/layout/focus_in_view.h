#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// Keeps the control that the keyboard moved the focus to in view: each Flickable around it (a
// page's scroll view, a list, a grid) scrolls the least that shows it whole, with a margin (its top
// when it is taller than the view). A view whose position its owner sets is left where it is: one
// the learner cannot scroll (pages a controller moves), or a list whose position is its current
// item (a SwipeView's pages). The focus was moved by a key when it came while a key press
// was delivered, or a control took it by Tab, Shift+Tab or a shortcut (as the dialog host gives it
// back after a dialog); a click leaves the view where it is. A view laid out afresh (a page just
// made) is scrolled again once its next polish has placed its items. The application root watches its
// window with one (FocusInView { window: root.Window.window }).
class FocusInView : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)

public:
    explicit FocusInView(QObject *parent = nullptr);

    QQuickWindow *window() const { return _window; }
    void setWindow(QQuickWindow *window);

    // Scrolls the Flickables around the item so that it is in view.
    Q_INVOKABLE static void reveal(QQuickItem *item);

signals:
    void windowChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusMoved();

    QPointer<QQuickWindow> _window;
    QMetaObject::Connection _focusWatch;
    // While a key press is being delivered (until the event loop turns).
    bool _keyDelivering = false;
};
