#pragma once

#include <QTest>
#include <QWindow>

// What X may send for a key held down: a press, then further presses of the same key that are
// not marked as auto-repeats, and one release when the key is let go. Through the platform's
// path, as a real key reaches the window.
inline void holdKey(QWindow *window, Qt::Key key, int repeats, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (int i = 0; i <= repeats; ++i)
        QTest::keyPress(window, key, modifiers);
    QTest::keyRelease(window, key, modifiers);
}
