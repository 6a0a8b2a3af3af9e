#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// The Back key of a window, once nothing in the window took it: it answers the overlay that holds
// the keys (a dialog, a date picker, a drop-down, a menu, a sheet, the drawer) as Escape on it
// would: a dialog that DialogService opened is dismissed through DialogService.answerBack(),
// unless it closes only through its buttons; any other overlay closes when Escape closes it. With
// the keys on the page while a dialog is open (still opening), the Back key belongs to that dialog
// as well. A popup takes every key its controls leave, so the key is read where it ends: on the
// item of the popup that holds the keys (watched from when it takes them), or on the window's
// content item. The dialog host of the window holds one (OverlayBack { window: host.Window.window }).
class OverlayBack : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)

public:
    explicit OverlayBack(QObject *parent = nullptr);

    QQuickWindow *window() const { return _window; }
    void setWindow(QQuickWindow *window);

    // The item of the overlay (a QQuickPopup's) that holds the item, or nullptr.
    static QQuickItem *overlayItemHolding(QQuickItem *item);
    // Answers the back action for the window's keys; true when an overlay or a dialog took it.
    bool answer(bool repeated);

signals:
    void windowChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Reads the keys that reach the item of the popup that holds the keys.
    void watchFocusedPopup();

    QPointer<QQuickWindow> _window;
    QPointer<QQuickItem> _watched;
    QMetaObject::Connection _focusWatch;
};
