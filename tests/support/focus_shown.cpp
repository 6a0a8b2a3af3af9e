#include "focus_shown.h"

#include "contrast_ratio.h"
#include "test_wait.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace {

// The control's area on the scene with the margin around it, in the picture's pixels.
QRect pictureArea(QQuickItem *control, int margin, qreal pixelRatio)
{
    const QRectF scene = control->mapRectToScene(QRectF(0, 0, control->width(), control->height()))
                             .adjusted(-margin, -margin, margin, margin);
    return QRectF(scene.topLeft() * pixelRatio, scene.size() * pixelRatio).toAlignedRect();
}

}

double focusChangeContrast(QQuickWindow &window, QQuickItem *control, int margin)
{
    if (!control || !control->hasActiveFocus())
        return 0;
    const qreal ratio = window.devicePixelRatio();
    const QImage focused = grabSettled(window);
    const QRect focusedArea = pictureArea(control, margin, ratio);
    // Off the control, to the focus scope around it: nothing else changes.
    control->setFocus(false);
    const QImage unfocused = grabSettled(window);
    const QRect unfocusedArea = pictureArea(control, margin, ratio);
    control->forceActiveFocus(Qt::TabFocusReason);
    if (focused.isNull() || unfocused.isNull() || focusedArea.size() != unfocusedArea.size())
        return 0;
    double most = 1;
    for (int y = 0; y < focusedArea.height(); ++y) {
        for (int x = 0; x < focusedArea.width(); ++x) {
            const QPoint a = focusedArea.topLeft() + QPoint(x, y);
            const QPoint b = unfocusedArea.topLeft() + QPoint(x, y);
            if (!focused.rect().contains(a) || !unfocused.rect().contains(b))
                continue;
            most = std::max(most, measuredContrast(focused.pixelColor(a), unfocused.pixelColor(b)));
        }
    }
    return most;
}

QString unseenFocus(QQuickWindow &window, QQuickItem *control, const QString &what)
{
    const double contrast = focusChangeContrast(window, control);
    if (contrast >= 3)
        return {};
    return QStringLiteral("%1: %2:1").arg(what).arg(contrast, 0, 'f', 2);
}
