#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QWindow>

// Keys as X delivers them to a window: each key with its X key code (Qt's native scan code) and
// each event with its time. X repeats a held key as a release and a press of one instant, neither
// marked as an auto-repeat, and sends one release when the key is let go.

// The X key code of a key of a standard PC keyboard (the keys the tests hold).
inline quint32 xKeyCode(Qt::Key key)
{
    const auto in = [key](const char *row, quint32 first) -> quint32 {
        for (quint32 i = 0; row[i] != 0; ++i) {
            if (Qt::Key(QChar::toUpper(char16_t(row[i]))) == key)
                return first + i;
        }
        return 0;
    };
    switch (key) {
    case Qt::Key_Escape:
        return 9;
    case Qt::Key_Backspace:
        return 22;
    case Qt::Key_Return:
        return 36;
    case Qt::Key_Space:
        return 65;
    default:
        break;
    }
    for (const quint32 code : { in("1234567890", 10), in("qwertyuiop", 24), in("asdfghjkl", 38), in("zxcvbnm", 52) }) {
        if (code != 0)
            return code;
    }
    return 0;
}

// The text X gives a key's event.
inline QString xKeyText(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    case Qt::Key_Return:
        return QStringLiteral("\r");
    case Qt::Key_Space:
        return QStringLiteral(" ");
    default:
        break;
    }
    const QChar letter { char16_t(key) };
    return QString(modifiers.testFlag(Qt::ShiftModifier) ? letter.toUpper() : letter.toLower());
}

// The time of X's key events, in milliseconds; each test's keys come later than the last.
inline quint64 &xKeyClock()
{
    static quint64 now = 100000;
    return now;
}

inline void sendXKey(QWindow *window, QEvent::Type type, Qt::Key key, quint64 time,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(type, key, modifiers, xKeyCode(key), 0, 0, xKeyText(key, modifiers));
    event.setTimestamp(time);
    QCoreApplication::sendEvent(window, &event);
}

// A first press, `count` of X's repeats, and the release of a key, each later than the events
// before it.
inline void pressXKey(QWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    sendXKey(window, QEvent::KeyPress, key, xKeyClock() += 1000, modifiers);
}
inline void repeatXKey(QWindow *window, Qt::Key key, int count, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    quint64 &now = xKeyClock();
    for (int i = 0; i < count; ++i) {
        now += i == 0 ? 500 : 33;
        sendXKey(window, QEvent::KeyRelease, key, now, modifiers);
        sendXKey(window, QEvent::KeyPress, key, now, modifiers);
    }
}
inline void releaseXKey(QWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    sendXKey(window, QEvent::KeyRelease, key, xKeyClock() += 20, modifiers);
}

// A key held down through `repeats` of X's repeats, then let go.
inline void holdKey(QWindow *window, Qt::Key key, int repeats, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    pressXKey(window, key, modifiers);
    repeatXKey(window, key, repeats, modifiers);
    releaseXKey(window, key, modifiers);
}
