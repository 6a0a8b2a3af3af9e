#pragma once

// How tests wait: on the event loop, ending as soon as what they wait for holds, never for a fixed
// time. A fixed QTest::qWait either wastes its time or, on a loaded machine, ends too early.
//
// Qt Test's QTRY_* macros look at their condition only every 50 ms and sleep between event rounds;
// this header makes them look after every round of events instead (same time-outs, same failure
// messages). It is included by every registered test (test_registry.h) and by the programs' shared
// precompiled header, so QTRY_* waits this way in every test file.

#include <QtTest/qtestcase.h>

#include <functional>

class QImage;
class QQuickItem;
class QQuickWindow;

namespace testwait {

// Handles events until ready() holds, the running test has failed or timeoutMs have passed, and
// gives the milliseconds it waited. It looks at ready() after every round of events and at least
// every 10 ms (for conditions that no event announces, such as a file written by another process).
int until(const std::function<bool()> &ready, int timeoutMs);

} // namespace testwait

// Handles every event posted so far on this thread: a call queued behind them has arrived when it
// returns true. Whatever those events set off without a further round trip has run by then.
bool waitPostedEvents(int timeoutMs = 5000);

// Whether the item is shown and has stopped moving: its place on the scene, its size, its opacity
// and its visibility stayed the same over looks at least a frame apart, through 50 ms of events.
// Waits up to timeoutMs; false when it never settled.
bool waitSettled(QQuickItem *item, int timeoutMs = 5000);

// Clicks the middle of the item once it has settled (waitSettled). False, with a warning that says
// why, when the item is missing, hidden, never settled or its middle lies outside its window.
[[nodiscard]] bool clickItem(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton,
                             Qt::KeyboardModifiers modifiers = {});

// A picture of the window once it holds still: the window draws and swaps new frames, each grabbed,
// until one picture has come back unchanged over at least two swaps and 100 ms (a colour fading to
// a new theme, a page sliding in or a dialog opening has ended). After timeoutMs without that (a
// busy indicator turns for ever) it gives the last frame, with a warning. Null when the window
// cannot be grabbed.
QImage grabSettled(QQuickWindow &window, int timeoutMs = 3000);

#undef QTRY_LOOP_IMPL
#define QTRY_LOOP_IMPL(expr, timeoutValue, step)                                                                       \
    (void)(step);                                                                                                      \
    [[maybe_unused]] int qt_test_i = testwait::until([&]() -> bool { return bool(expr); }, (timeoutValue));
