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
    if (_watched)
        _watched->removeEventFilter(this);
    _window = window;
    _watched = window ? window->contentItem() : nullptr;
    if (_watched)
        _watched->installEventFilter(this);
    emit windowChanged();
}

bool ReturnPress::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != _watched || !_window)
        return false;
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (!isReturnKey(*key))
        return false;
    if (event->type() == QEvent::KeyPress) {
        // A held key presses once: its repeats end here while the button is down.
        if (key->isAutoRepeat())
            return _pressed != nullptr;
        QQuickItem *focused = _window->activeFocusItem();
        if (!focused || !focused->inherits("QQuickAbstractButton") || !focused->isEnabled())
            return false;
        _pressed = focused;
        sendSpace(focused, QEvent::KeyPress);
        return true;
    }
    if (!_pressed || key->isAutoRepeat())
        return false;
    const QPointer<QQuickItem> button = std::exchange(_pressed, nullptr);
    sendSpace(button, QEvent::KeyRelease);
    return true;
}
