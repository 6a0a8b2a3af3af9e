#include "test_wait.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <memory>

namespace testwait {

int until(const std::function<bool()> &ready, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    const auto failed = [] { return QTest::runningTest() && QTest::currentTestFailed(); };
    if (!QCoreApplication::instance()) {
        // No event loop to run: look every 10 ms.
        while (!ready() && !failed() && elapsed.elapsed() < timeoutMs)
            QTest::qSleep(10);
        return int(elapsed.elapsed());
    }
    QTimer tick; // wakes the loop for conditions that no event announces
    tick.start(10);
    while (!ready() && !failed()) {
        if (elapsed.elapsed() >= timeoutMs)
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return int(elapsed.elapsed());
}

} // namespace testwait

bool waitPostedEvents(int timeoutMs)
{
    auto arrived = std::make_shared<bool>(false);
    QObject marker;
    QMetaObject::invokeMethod(
        &marker, [arrived] { *arrived = true; }, Qt::QueuedConnection);
    testwait::until([arrived] { return *arrived; }, timeoutMs);
    return *arrived;
}

namespace {

struct Placement
{
    QRectF sceneRect;
    qreal opacity = 0;
    bool visible = false;
    bool operator==(const Placement &) const = default;
};

// The opacity the item is drawn with: its own times its ancestors' (a page fading in fades its items).
qreal shownOpacity(const QQuickItem *item)
{
    qreal opacity = 1;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

Placement placementOf(const QQuickItem *item)
{
    return { item->mapRectToScene(QRectF(0, 0, item->width(), item->height())), shownOpacity(item), item->isVisible() };
}

} // namespace

bool waitSettled(QQuickItem *item, int timeoutMs)
{
    if (!item)
        return false;
    QPointer<QQuickItem> guard(item);
    // In a window that draws, an animation moves the item once a frame, and a frame may take longer
    // than the 50 ms (a loaded machine, a software renderer): the item counts as still only once two
    // more frames have been swapped without it moving.
    QPointer<QQuickWindow> window = item->window();
    auto swaps = std::make_shared<std::atomic<int>>(0);
    QMetaObject::Connection counting;
    if (window)
        counting = QObject::connect(
            window, &QQuickWindow::frameSwapped, window, [swaps] { ++*swaps; }, Qt::DirectConnection);
    const auto framesSeen = [&](int since) {
        if (!window || !window->isExposed())
            return true;
        if (swaps->load() - since >= 2)
            return true;
        window->update();
        return false;
    };
    Placement last = placementOf(item);
    int swapsAtMove = swaps->load();
    QElapsedTimer still;
    still.start();
    bool settled = false;
    testwait::until(
        [&] {
            if (!guard)
                return true;
            const Placement now = placementOf(item);
            if (!(now == last)) {
                last = now;
                still.restart();
                swapsAtMove = swaps->load();
            }
            settled = framesSeen(swapsAtMove) && still.elapsed() >= 50;
            return settled;
        },
        timeoutMs);
    QObject::disconnect(counting);
    return guard && settled;
}

bool clickItem(QQuickItem *item, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (!item) {
        qWarning("clickItem: no item");
        return false;
    }
    if (!waitSettled(item)) {
        qWarning() << "clickItem: the item never settled:" << item;
        return false;
    }
    // Not yet drawn (a page pushed a moment ago, its transition not begun): it stands still at its
    // starting place until the transition moves it, and a click then would go to the busy stack.
    if (shownOpacity(item) <= 0) {
        QPointer<QQuickItem> guard(item);
        testwait::until([&] { return !guard || shownOpacity(item) > 0; }, 5000);
        if (!guard || shownOpacity(item) <= 0) {
            qWarning() << "clickItem: the item is never drawn (opacity 0):" << item;
            return false;
        }
        if (!waitSettled(item)) {
            qWarning() << "clickItem: the item never settled:" << item;
            return false;
        }
    }
    if (!item->isVisible() || !item->window()) {
        qWarning() << "clickItem: the item is not shown:" << item;
        return false;
    }
    const QPoint middle = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    if (!QRect(QPoint(), item->window()->size()).contains(middle)) {
        qWarning() << "clickItem: the middle of" << item << "lies at" << middle << "outside its window of"
                   << item->window()->size();
        return false;
    }
    QTest::mouseClick(item->window(), button, modifiers, middle);
    return true;
}

namespace {

// Asks the window for a new frame and waits until it has been drawn and swapped (the scene graph
// may swap on its own thread).
bool waitFrameSwapped(QQuickWindow &window, int timeoutMs)
{
    auto swapped = std::make_shared<std::atomic<bool>>(false);
    const QMetaObject::Connection connection = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window, [swapped] { *swapped = true; }, Qt::DirectConnection);
    window.update();
    testwait::until([swapped] { return swapped->load(); }, timeoutMs);
    QObject::disconnect(connection);
    return swapped->load();
}

} // namespace

QImage grabSettled(QQuickWindow &window, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QImage last = window.grabWindow();
    if (last.isNull())
        return last;
    QElapsedTimer still;
    still.start();
    int unchangedSwaps = 0;
    while (elapsed.elapsed() < timeoutMs) {
        if (!waitFrameSwapped(window, int(qMax<qint64>(1, timeoutMs - elapsed.elapsed())))) {
            // A wait cut short by the bound is a window still moving, not one that stopped drawing.
            if (elapsed.elapsed() >= timeoutMs)
                break;
            qWarning() << "grabSettled: the window drew no new frame:" << &window;
            return last;
        }
        QImage now = window.grabWindow();
        if (now == last) {
            if (++unchangedSwaps >= 2 && still.elapsed() >= 100)
                return now;
            continue;
        }
        last = std::move(now);
        unchangedSwaps = 0;
        still.restart();
    }
    qWarning() << "grabSettled: the window never held still within" << timeoutMs << "ms:" << &window;
    return last;
}
