/*
 * Judges whether keyboard focus can be seen, by comparing pictures of a control with and without
 * it. focusChangeContrast gives the strongest pixel change it finds, unseenFocus turns a weak one
 * into text, and tabShowingFocus gathers those texts along a Tab walk into a FocusWalk, which
 * fault() sums up. The measurement takes the focus away and gives it back, so that the walk can go
 * on from the same control.
 */
#include "focus_shown.h"

#include "contrast_ratio.h"
#include "key_walk.h"
#include "test_wait.h"

#include <QDebug>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

namespace {

// The control's area on the scene with the margin around it, in the picture's pixels.
QRect pictureArea(QQuickItem *control, int margin, qreal pixelRatio)
{
    // Rounded outwards to whole pixels: a 30 by 10 control at (10, 20) with margin 3 and ratio 1.5
    // gives x from 10 to 65 and y from 25 to 50.
    const QRectF scene = control->mapRectToScene(QRectF(0, 0, control->width(), control->height()))
                             .adjusted(-margin, -margin, margin, margin);
    return QRectF(scene.topLeft() * pixelRatio, scene.size() * pixelRatio).toAlignedRect();
}

}

// The result is 0 when the two pictures could not be compared and 1 when no pixel changed; a lower
// limit above 1 catches both.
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
    // Measured anew, as the control may stand elsewhere without the focus; pixels are paired by
    // their offset from each area's corner.
    const QRect unfocusedArea = pictureArea(control, margin, ratio);
    // Comes before the checks below, so that the focus is asked back even when they return early.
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
    // For "Start" and 1.5 this reads "Start: 1.50:1".
    return QStringLiteral("%1: %2:1").arg(what).arg(contrast, 0, 'f', 2);
}

bool tabUntilFocused(QQuickWindow &window, const std::function<QQuickItem *()> &target, int most, bool backwards)
{
    // target is asked again at each step, since a key may replace the item. The look comes before
    // the key: a most of 3 allows four looks and three Tabs.
    for (int step = 0;; ++step) {
        QQuickItem *wanted = target();
        if (wanted && wanted->hasActiveFocus())
            return true;
        if (step == most)
            break;
        QTest::keyClick(&window, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
    }
    qWarning() << "the wanted control never took the focus after" << most << "Tabs; the focus is on"
               << window.activeFocusItem();
    return false;
}

QString FocusWalk::fault() const
{
    QStringList faults;
    if (!reached)
        faults << QStringLiteral("the keys never reached the control");
    if (!outOfView.isEmpty())
        faults << QStringLiteral("out of view: ") + outOfView.join(QLatin1String(", "));
    if (!unseen.isEmpty())
        faults << QStringLiteral("focus unseen: ") + unseen.join(QLatin1String(", "));
    return faults.join(QLatin1String("; "));
}

FocusWalk tabShowingFocus(QQuickWindow &window, const std::function<QString(QQuickItem *)> &family,
                          const std::function<bool(QQuickItem *)> &wanted, int most, bool backwards)
{
    FocusWalk walk;
    walk.reached = tabTo(
        window,
        [&](QQuickItem *focused) {
            const QString what = family(focused);
            if (what.isEmpty())
                return false;
            // Measured before wanted is asked, so the control that ends the walk is judged too.
            if (const QString poor = unseenFocus(window, focused, what); !poor.isEmpty())
                walk.unseen << poor;
            return wanted(focused);
        },
        most, &walk.outOfView, backwards);
    return walk;
}

FocusWalk tabShowingFocus(QQuickWindow &window, const QStringList &prefixes, const QString &target, int most,
                          bool backwards)
{
    // target must begin with one of the prefixes; otherwise its family is empty and the walk
    // passes it by before the name is compared.
    return tabShowingFocus(
        window,
        [&prefixes](QQuickItem *focused) {
            const QString name = focused->objectName();
            const bool inFamily = std::any_of(prefixes.begin(), prefixes.end(),
                                              [&name](const QString &prefix) { return name.startsWith(prefix); });
            return inFamily ? name : QString();
        },
        [&target](QQuickItem *focused) { return focused->objectName() == target; }, most, backwards);
}
