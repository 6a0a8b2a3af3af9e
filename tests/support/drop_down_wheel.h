#pragma once

// The mouse wheel over the open list of a drop-down (a ComboBox) in a dialog, and what it may move
// besides: the page beneath the dialog must stay where it is.

#include <QList>

class QQuickItem;

// Opens the drop-down by a click and gives its list once the list stands open; nullptr, with a
// warning, when it does not open.
QQuickItem *openDropDownList(QQuickItem *comboBox);

// Turns the wheel down over the open list a notch at a time (up to the given turns) until the
// list has scrolled; whether it did. The page beneath is left to the caller to check.
bool wheelScrollsList(QQuickItem *list, int turns = 3);

// Turns the wheel down over the list a notch at a time, the given turns, letting what each turn
// sets off run before the next; false, with a warning, when a turn could not be made.
[[nodiscard]] bool turnWheelDownOver(QQuickItem *list, int turns = 3);

// Whether the drop-down's list is open.
bool dropDownOpen(QQuickItem *comboBox);

// The scroll positions (contentY) of every Flickable at or below the item whose content is taller
// than itself, in the order of the item tree: what the wheel could move.
QList<qreal> scrollPositions(QQuickItem *root);

// Pushes a page that is one long scrolling column, 4000 high ("scrollingPage"), by the test route
// "/scrolling"; the page, or nullptr when no page stack is attached.
QQuickItem *pushScrollingPage();
