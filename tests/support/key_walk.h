#pragma once

#include "qml_items.h"

#include <QDebug>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>

#include <functional>

// A walk through a window's controls by the keys alone: Tab (Shift+Tab backwards) until the
// focused item is the one wanted, as a learner without a mouse goes. Every control the walk meets
// must come into view as it takes the focus; those that did not are named in outOfView.
inline QQuickItem *tabTo(QQuickWindow &window, const std::function<bool(QQuickItem *)> &wanted, int most,
                         QStringList *outOfView = nullptr, bool backwards = false)
{
    for (int step = 0; step < most; ++step) {
        QTest::keyClick(&window, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QQuickItem *focused = window.activeFocusItem();
        if (!focused)
            continue;
        if (outOfView && !itemInView(focused))
            *outOfView << QDebug::toString(focused);
        if (wanted(focused))
            return focused;
    }
    qWarning() << "no wanted control after" << most << "Tabs; the focus is on" << window.activeFocusItem();
    return nullptr;
}

// The same to the control of that objectName.
inline QQuickItem *tabToNamed(QQuickWindow &window, const QString &name, int most, QStringList *outOfView = nullptr,
                              bool backwards = false)
{
    return tabTo(
        window, [&name](QQuickItem *item) { return item->objectName() == name; }, most, outOfView, backwards);
}
