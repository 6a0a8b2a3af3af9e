#include "wheel_input.h"

#include "test_wait.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointingDevice>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWheelEvent>

void turnWheel(QQuickWindow *window, QPointF scenePos, int notches)
{
    QWheelEvent event(scenePos, window->mapToGlobal(scenePos), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false, Qt::MouseEventNotSynthesized,
                      QPointingDevice::primaryPointingDevice());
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
