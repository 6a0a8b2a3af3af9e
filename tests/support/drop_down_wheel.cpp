/*
 * Clicks a ComboBox open, turns the wheel over its list and reads positions back as contentY. The
 * list that openDropDownList returns is what both wheel functions take. Popup and list are reached
 * through QML property names, so a misspelt name reads as an empty value at run time instead of
 * failing to build.
 */
#include "drop_down_wheel.h"

#include "test_routes.h"
#include "test_wait.h"
#include "wheel_input.h"
#include "core/routes/router.h"

#include <QDebug>
#include <QQuickItem>

QQuickItem *openDropDownList(QQuickItem *comboBox)
{
    if (!comboBox) {
        qWarning("openDropDownList: no drop-down");
        return nullptr;
    }
    if (!clickItem(comboBox))
        return nullptr;
    auto *popup = comboBox->property("popup").value<QObject *>();
    if (popup)
        testwait::until([popup] { return popup->property("opened").toBool(); }, 5000);
    // The wait can also end by running out, so opened is read again; a ComboBox popup has it true
    // only once its enter transition is over.
    if (!popup || !popup->property("opened").toBool()) {
        qWarning() << "openDropDownList: the list of" << comboBox << "did not open";
        return nullptr;
    }
    auto *list = popup->property("contentItem").value<QQuickItem *>();
    if (!list || !waitSettled(list)) {
        qWarning() << "openDropDownList: the list of" << comboBox << "is not shown";
        return nullptr;
    }
    return list;
}

bool wheelScrollsList(QQuickItem *list, int turns)
{
    if (!list)
        return false;
    const qreal resting = list->property("contentY").toReal();
    // Measured from where the list stood, not from 0: one that opened at 120 has moved only beyond
    // 120.
    const auto moved = [list, resting] { return list->property("contentY").toReal() > resting; };
    for (int turn = 0; turn < turns && !moved(); ++turn) {
        if (!turnWheelOver(list, -1))
            return false;
        testwait::until(moved, 1000);
    }
    return moved();
}

bool turnWheelDownOver(QQuickItem *list, int turns)
{
    for (int turn = 0; turn < turns; ++turn) {
        if (!turnWheelOver(list, -1))
            return false;
        if (!waitPostedEvents()) {
            qWarning("turnWheelDownOver: what the turn set off did not end");
            return false;
        }
    }
    return true;
}

bool dropDownOpen(QQuickItem *comboBox)
{
    QObject *popup = comboBox ? comboBox->property("popup").value<QObject *>() : nullptr;
    return popup && popup->property("opened").toBool();
}

QList<qreal> scrollPositions(QQuickItem *root)
{
    QList<qreal> positions;
    if (!root)
        return positions;
    // Content of exactly the item's height is left out, since it has nowhere to scroll.
    if (root->inherits("QQuickFlickable") && root->property("contentHeight").toReal() > root->height())
        positions << root->property("contentY").toReal();
    for (QQuickItem *child : root->childItems())
        positions << scrollPositions(child);
    return positions;
}

QQuickItem *pushScrollingPage()
{
    const TestRoutes routes(
        {}, { TestRoutes::viewOf(QStringLiteral("/scrolling"), "BrightPath.TestPages", "ScrollingPage.qml") });
    return Router::instance().push(QStringLiteral("/scrolling"));
}
