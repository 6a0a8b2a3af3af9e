#include "held_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

// How long a release of a real key waits for the press of X's repeat pair (which X stamps with the
// release's own time, and which reaches the program just after it).
constexpr int releaseWaitMs = 20;

}

HeldKeys::HeldKeys(QObject *parent)
    : QObject(parent)
{
    _releaseWait.setSingleShot(true);
    _releaseWait.setInterval(releaseWaitMs);
    connect(&_releaseWait, &QTimer::timeout, this, &HeldKeys::deliverHeldRelease);
}

void HeldKeys::setWindow(QWindow *window)
{
    if (_window == window)
        return;
    if (_window)
        _window->removeEventFilter(this);
    deliverHeldRelease();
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
    if (watched != _window || _sending)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *press = static_cast<QKeyEvent *>(event);
        const quint64 key = identity(*press);
        if (_heldRelease && identity(*_heldRelease) == key && _heldRelease->timestamp() == press->timestamp()) {
            // X's repeat: the key never went up.
            _releaseWait.stop();
            _heldRelease.reset();
            _down.insert(key);
            deliverAsRepeat(*press);
            return true;
        }
        deliverHeldRelease();
        if (press->isAutoRepeat())
            return false;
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
        deliverAsRepeat(*press);
        return true;
    }
    case QEvent::KeyRelease: {
        auto *release = static_cast<QKeyEvent *>(event);
        deliverHeldRelease();
        // The release that X sends before each of its own marked repeats leaves the key down, and
        // goes no further: a button acts on a release whatever its mark.
        if (release->isAutoRepeat())
            return true;
        const quint64 key = identity(*release);
        _down.remove(key);
        _releasedAt.insert(key, release->timestamp());
        if (release->nativeScanCode() == 0)
            return false;
        _heldRelease = std::make_unique<QKeyEvent>(release->type(), release->key(), release->modifiers(),
                                                   release->nativeScanCode(), release->nativeVirtualKey(),
                                                   release->nativeModifiers(), release->text(), false,
                                                   quint16(release->count()), release->device());
        _heldRelease->setTimestamp(release->timestamp());
        _releaseWait.start();
        return true;
    }
    case QEvent::FocusOut:
        // Keys released while another window has the keys are never seen here.
        deliverHeldRelease();
        _down.clear();
        _releasedAt.clear();
        return false;
    default:
        return false;
    }
}

void HeldKeys::deliverHeldRelease()
{
    _releaseWait.stop();
    const std::unique_ptr<QKeyEvent> release = std::move(_heldRelease);
    if (!release || !_window)
        return;
    _sending = true;
    QCoreApplication::sendEvent(_window, release.get());
    _sending = false;
}

void HeldKeys::deliverAsRepeat(QKeyEvent &press)
{
    QKeyEvent repeat(press.type(), press.key(), press.modifiers(), press.nativeScanCode(), press.nativeVirtualKey(),
                     press.nativeModifiers(), press.text(), true, quint16(press.count()), press.device());
    repeat.setTimestamp(press.timestamp());
    _sending = true;
    QCoreApplication::sendEvent(_window, &repeat);
    _sending = false;
    press.setAccepted(repeat.isAccepted());
}
