#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QObject;
class QQuickItem;
class QQuickWindow;

// Items of a loaded view by objectName, searched through the visual tree: delegates of repeaters
// and lists, and popups in the window's overlay, hang only there.
enum class ItemVisibility { Any, VisibleOnly };
QQuickItem *itemNamed(QQuickItem *root, const QString &name, ItemVisibility visibility = ItemVisibility::Any);
QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &name);
// The first item below from (from itself not counted) with that objectName, or nullptr.
QQuickItem *visualChild(QQuickItem *from, const QString &name);
// The first object of that name below root, through object children and visual children alike.
QObject *findDeep(QObject *root, const QString &name);
// The vertical scroll bars below root that are shown and have something to scroll.
QList<QQuickItem *> shownVerticalScrollBars(QQuickItem *root);
// The shown vertical scroll bars below root that stand over the right edge of content (their left
// edge left of content's right edge), each described; empty when every bar stands beside it.
QStringList scrollBarsOver(QQuickItem *root, QQuickItem *content);
// The items grouped into lines by their top within `within`: each line that does not stand in the
// middle of it (its left and right margins more than a pixel apart) described; lines, when given,
// takes the number of lines.
QStringList linesOffCentre(QQuickItem *within, const QList<QQuickItem *> &items, int *lines = nullptr);
// Whether the item and every item above it are visible.
bool itemShown(QQuickItem *item);
// Whether the whole item is in view: inside the window and inside every Flickable around it (a
// scroll view, a list) as that one stands scrolled (a pixel of rounding allowed).
bool itemInView(QQuickItem *item);
// Whether a button shows its keyboard focus ring (ButtonFocusRing, or the elevated button's own).
bool focusRingShown(QQuickItem *button);
// The item's "text" property, or "<missing>" when there is no item (so a failed comparison says so).
QString itemText(QQuickItem *item);

// Whether the window's keyboard focus is on an item in its overlay, where popups and dialogs
// stand (a key goes to the one open then, not to the page under it).
bool focusInOverlay(QQuickWindow &window);
// Whether the window's keyboard focus is on the item or on an item inside it (a key goes there).
bool focusWithin(QQuickWindow &window, QQuickItem *item);

// In an option row (OptionRow.qml): how far the middle of the first line of the option's text
// stands below the middle of its letter badge, in pixels; NaN when the row shows no text yet.
double optionLineBelowBadge(QQuickItem *row);

// The dialog a dialog host (DialogHost.qml) holds under the id DialogService gave, or nullptr.
QObject *hostedDialog(QObject *host, int id);
// Waits until that dialog is fully open and gives its item of that name, items a Repeater made
// included; nullptr when it does not open or has no such item.
QQuickItem *hostedDialogItem(QObject *host, int id, const QString &name);
