#include "return_press.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

bool isReturnKey(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

// A press or release of Space, as the button would take it from the keyboard.
void sendSpace(QQuickItem *button, QEvent::Type type)
{
    QKeyEvent space(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(button, &space);
}

}

ReturnPress::ReturnPress(QObject *parent)
    : QObject(parent)
{
}

void ReturnPress::setWindow(QQuickWindow *window)
{
    if (_window == window)
        return;
    if (_window)
        _window->removeEventFilter(this);
    _window = window;
    if (_window)
        _window->installEventFilter(this);
    emit windowChanged();
}

bool ReturnPress::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != _window)
        return false;
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (!isReturnKey(*key))
        return false;
    if (event->type() == QEvent::KeyRelease) {
        if (!_pressed || key->isAutoRepeat())
            return false;
        const QPointer<QQuickItem> button = std::exchange(_pressed, nullptr);
        sendSpace(button, QEvent::KeyRelease);
        return true;
    }
    // A held key presses once: its repeats end here while the button is down.
    if (key->isAutoRepeat())
        return _pressed != nullptr;
    QQuickItem *focused = _window->activeFocusItem();
    if (!focused || !focused->inherits("QQuickAbstractButton") || !focused->isEnabled())
        return false;
    // The key goes first to the button and the items around it, as the window hands it on, up to
    // the popup the button stands in (a popup keeps every key from the page below it): one that
    // takes Return keeps its own meaning.
    for (QQuickItem *item = focused; item && !item->inherits("QQuickPopupItem"); item = item->parentItem()) {
        key->accept();
        QCoreApplication::sendEvent(item, key);
        if (key->isAccepted())
            return true;
    }
    _pressed = focused;
    sendSpace(focused, QEvent::KeyPress);
    return true;
}
