#pragma once

// The mouse wheel in view tests: a turn of whole notches delivered to the window at a point, as
// the window system delivers it, so that the item under the pointer (or the first one above it
// that takes wheel events) gets it.

#include <QPointF>

#include <optional>

class QQuickItem;
class QQuickWindow;

// Turns the wheel by notches (positive: away from the user, towards the top) with the pointer at
// the point of the window (scene coordinates).
void turnWheel(QQuickWindow *window, QPointF scenePos, int notches);
// The same over the point of the item (its own coordinates; its middle when none is given), once
// it has settled. False, with a warning, when the item is missing, hidden or the point lies outside
// its window.
[[nodiscard]] bool turnWheelOver(QQuickItem *item, int notches, std::optional<QPointF> at = std::nullopt);
