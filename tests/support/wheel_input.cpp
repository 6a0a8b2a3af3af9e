#include "wheel_input.h"

#include "test_wait.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QPointingDevice>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWheelEvent>

#include <algorithm>

void turnWheel(QQuickWindow *window, QPointF scenePos, int notches)
{
    QWheelEvent event(scenePos, window->mapToGlobal(scenePos), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false, Qt::MouseEventNotSynthesized,
                      QPointingDevice::primaryPointingDevice());
    // A later turn carries a later time, as the window system's events do: a Flickable takes a
    // wheel event no later than the one before for a repeat and drops it.
    static QElapsedTimer clock;
    static ulong last = 0;
    if (!clock.isValid())
        clock.start();
    last = std::max(last + 1, ulong(clock.elapsed()) + 1);
    event.setTimestamp(last);
    QCoreApplication::sendEvent(window, &event);
}

bool turnWheelOver(QQuickItem *item, int notches, std::optional<QPointF> at)
{
    if (!item) {
        qWarning("turnWheelOver: no item");
        return false;
    }
    if (!waitSettled(item) || !item->isVisible() || !item->window()) {
        qWarning() << "turnWheelOver: the item is not shown:" << item;
        return false;
    }
    const QPointF point = item->mapToScene(at.value_or(QPointF(item->width() / 2, item->height() / 2)));
    if (!QRectF(QPointF(), QSizeF(item->window()->size())).contains(point)) {
        qWarning() << "turnWheelOver: the point" << point << "of" << item << "lies outside its window";
        return false;
    }
    turnWheel(item->window(), point, notches);
    return true;
}
