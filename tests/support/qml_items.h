#pragma once

#include <QList>
#include <QString>

class QObject;
class QQuickItem;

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
// Whether the item and every item above it are visible.
bool itemShown(QQuickItem *item);
// The item's "text" property, or "<missing>" when there is no item (so a failed comparison says so).
QString itemText(QQuickItem *item);
