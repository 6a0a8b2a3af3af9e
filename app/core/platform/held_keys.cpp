#include "held_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>

HeldKeys::HeldKeys(QObject *parent)
    : QObject(parent)
{
}

void HeldKeys::setWindow(QWindow *window)
{
    if (_window == window)
        return;
    if (_window)
        _window->removeEventFilter(this);
    _window = window;
    _down.clear();
    _releasedAt.clear();
    if (_window)
        _window->installEventFilter(this);
    emit windowChanged();
}

quint64 HeldKeys::identity(const QKeyEvent &event)
{
    // The physical key where the platform names it: the key code of a held digit changes with
    // Shift ("1" is released as "!"), its scan code does not.
    if (event.nativeScanCode() != 0)
        return (quint64(1) << 32) | event.nativeScanCode();
    return quint32(event.key());
}

bool HeldKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != _window)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *press = static_cast<QKeyEvent *>(event);
        if (press->isAutoRepeat())
            return false;
        const quint64 key = identity(*press);
        // X repeats a held key as a release and a press of one instant (the platform marks the
        // pair only when it sees the press coming in time); a person cannot let a key go and
        // press it again within one millisecond. Keys without a scan code are made up (tests).
        const bool sameInstant =
            press->nativeScanCode() != 0 && _releasedAt.contains(key) && _releasedAt.value(key) == press->timestamp();
        if (!_down.contains(key) && !sameInstant) {
            _down.insert(key);
            return false;
        }
        _down.insert(key);
        deliverAsRepeat(_window, *press);
        return true;
    }
    case QEvent::KeyRelease: {
        auto *release = static_cast<QKeyEvent *>(event);
        // The release that X sends before each of its own flagged repeats leaves the key down.
        if (!release->isAutoRepeat()) {
            _down.remove(identity(*release));
            _releasedAt.insert(identity(*release), release->timestamp());
        }
        return false;
    }
    case QEvent::FocusOut:
        // Keys released while another window has the keys are never seen here.
        _down.clear();
        _releasedAt.clear();
        return false;
    default:
        return false;
    }
}

void HeldKeys::deliverAsRepeat(QWindow *window, QKeyEvent &press)
{
    QKeyEvent repeat(press.type(), press.key(), press.modifiers(), press.nativeScanCode(), press.nativeVirtualKey(),
                     press.nativeModifiers(), press.text(), true, quint16(press.count()), press.device());
    repeat.setTimestamp(press.timestamp());
    QCoreApplication::sendEvent(window, &repeat);
    press.setAccepted(repeat.isAccepted());
}
