/*
 * Finds items in a loaded view and measures where they stand. The look-ups walk the tree
 * recursively or through a queue, and the focus and visibility checks climb from an item through
 * its parents. Geometry is mapped to the scene or to a shared item before it is compared, since
 * the items may have different parents. Results describe the moment of the call; hostedDialogItem
 * alone waits first.
 */
#include "qml_items.h"

#include <QMap>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QtNumeric>
#include <QTest>
#include <QVariant>

QQuickItem *itemNamed(QQuickItem *root, const QString &name, ItemVisibility visibility)
{
    // A hidden item can end the search of its whole branch, because isVisible() is false for
    // everything below it too.
    if (!root || (visibility == ItemVisibility::VisibleOnly && !root->isVisible()))
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = itemNamed(child, name, visibility))
            return found;
    }
    return nullptr;
}

QQuickItem *visualChild(QQuickItem *from, const QString &name)
{
    if (!from)
        return nullptr;
    for (QQuickItem *child : from->childItems()) {
        if (QQuickItem *found = itemNamed(child, name))
            return found;
    }
    return nullptr;
}

QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    if (!root)
        return found;
    if (root->objectName() == name)
        found.append(root);
    // The search goes on below a match, so nested items of the same name are listed as well, outer
    // before inner.
    for (QQuickItem *child : root->childItems())
        found.append(itemsNamed(child, name));
    return found;
}

QObject *findDeep(QObject *root, const QString &name)
{
    if (!root)
        return nullptr;
    // The queue makes this breadth-first: a match nearer to root wins over a deeper one.
    QList<QObject *> queue { root };
    while (!queue.isEmpty()) {
        QObject *object = queue.takeFirst();
        if (object->objectName() == name)
            return object;
        for (QObject *child : object->children())
            queue << child;
        if (auto *item = qobject_cast<QQuickItem *>(object)) {
            // Visual children that the item also owns were queued by the loop above; this adds
            // those owned elsewhere, such as delegates.
            for (QQuickItem *child : item->childItems())
                if (child->parent() != item)
                    queue << child;
        }
    }
    return nullptr;
}

bool focusInOverlay(QQuickWindow &window)
{
    for (QQuickItem *item = window.activeFocusItem(); item; item = item->parentItem()) {
        if (qstrcmp(item->metaObject()->className(), "QQuickOverlay") == 0)
            return true;
    }
    return false;
}

bool focusWithin(QQuickWindow &window, QQuickItem *item)
{
    for (QQuickItem *focused = window.activeFocusItem(); item && focused; focused = focused->parentItem()) {
        if (focused == item)
            return true;
    }
    return false;
}

bool focusRingShown(QQuickItem *button)
{
    // Searched with any visibility, so a hidden ring is still found and its own state gives the
    // answer.
    QQuickItem *ring = button ? itemNamed(button, QStringLiteral("buttonFocusRing")) : nullptr;
    return ring && ring->isVisible();
}

bool itemInView(QQuickItem *item)
{
    if (!item || !item->window())
        return false;
    // Each edge moves in by a pixel: an item from -0.5 to 99.5 is tested as 0.5 to 98.5 and
    // passes.
    const QRectF shown = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).adjusted(1, 1, -1, -1);
    if (!QRectF(QPointF(0, 0), item->window()->size()).contains(shown))
        return false;
    // Scrolling moves the content and not the Flickable's own rectangle, so scene coordinates
    // already include the scroll position.
    for (QQuickItem *view = item->parentItem(); view; view = view->parentItem()) {
        if (view->inherits("QQuickFlickable")
            && !view->mapRectToScene(QRectF(0, 0, view->width(), view->height())).contains(shown))
            return false;
    }
    return true;
}

bool itemShown(QQuickItem *item)
{
    if (!item)
        return false;
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        if (!at->isVisible())
            return false;
    }
    return true;
}

QString itemText(QQuickItem *item)
{
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

QStringList linesOffCentre(QQuickItem *within, const QList<QQuickItem *> &items, int *lines)
{
    // Each line's left and right edge, by its top.
    QMap<int, std::pair<qreal, qreal>> extent;
    for (QQuickItem *item : items) {
        const QRectF box = item->mapRectToItem(within, QRectF(0, 0, item->width(), item->height()));
        // Rounding puts items with tops of 9.8 and 10.2 on the same line, under key 10.
        const auto found = extent.find(qRound(box.top()));
        if (found == extent.end())
            extent.insert(qRound(box.top()), { box.left(), box.right() });
        else
            *found = { std::min(found->first, box.left()), std::max(found->second, box.right()) };
    }
    if (lines)
        *lines = int(extent.size());
    QStringList off;
    for (auto line = extent.cbegin(); line != extent.cend(); ++line) {
        // In a width of 300, a line from 40 to 262 has margins 40 and 38 and is reported; one
        // ending at 261 passes.
        const qreal left = line->first, right = within->width() - line->second;
        if (qAbs(left - right) > 1.0)
            off << QStringLiteral("line at %1: %2 left, %3 right of %4")
                       .arg(line.key())
                       .arg(left)
                       .arg(right)
                       .arg(within->width());
    }
    return off;
}

QStringList scrollBarsOver(QQuickItem *root, QQuickItem *content)
{
    QStringList over;
    const qreal contentRight = content->mapToScene(QPointF(content->width(), 0)).x();
    for (QQuickItem *bar : shownVerticalScrollBars(root)) {
        const qreal barLeft = bar->mapToScene(QPointF(0, 0)).x();
        if (barLeft < contentRight)
            over << QStringLiteral("a bar at %1 over %2 reaching to %3")
                        .arg(barLeft)
                        .arg(content->objectName())
                        .arg(contentRight);
    }
    return over;
}

double optionLineBelowBadge(QQuickItem *row)
{
    QQuickItem *text = itemNamed(row, QStringLiteral("htmlBlockText"));
    QQuickItem *badge = itemNamed(row, QStringLiteral("optionBadge"));
    if (!text || !badge)
        return qQNaN();
    QRectF line;
    // Position 0 gives the rectangle of the first character, so text that wraps is still measured
    // by its first line. A line middle at 14 against a badge middle at 16 gives -2: the text
    // stands higher.
    QMetaObject::invokeMethod(text, "positionToRectangle", Q_RETURN_ARG(QRectF, line), Q_ARG(int, 0));
    const double textMiddle = text->mapToItem(row, QPointF(0, line.y() + line.height() / 2)).y();
    const double badgeMiddle = badge->mapToItem(row, QPointF(0, badge->height() / 2)).y();
    return textMiddle - badgeMiddle;
}

QList<QQuickItem *> shownVerticalScrollBars(QQuickItem *root)
{
    QList<QQuickItem *> found;
    if (!root || !root->isVisible())
        return found;
    // A size below 1 means that only part of the content fits; at 1 there is nothing to scroll.
    if (root->inherits("QQuickScrollBar") && root->property("orientation").toInt() == Qt::Vertical
        && root->property("size").toReal() < 1 && itemShown(root))
        found.append(root);
    for (QQuickItem *child : root->childItems())
        found.append(shownVerticalScrollBars(child));
    return found;
}

QObject *hostedDialog(QObject *host, int id)
{
    QVariant made;
    // QML functions take and return QVariant, hence the argument types; the call gives false when
    // the host has no such method.
    if (!host || !QMetaObject::invokeMethod(host, "dialog", Q_RETURN_ARG(QVariant, made), Q_ARG(QVariant, id)))
        return nullptr;
    return made.value<QObject *>();
}

QQuickItem *hostedDialogItem(QObject *host, int id, const QString &name)
{
    QObject *shown = hostedDialog(host, id);
    if (!shown)
        return nullptr;
    if (!QTest::qWaitFor([shown] { return shown->property("opened").toBool(); }))
        return nullptr;
    if (auto *found = shown->findChild<QQuickItem *>(name))
        return found;
    // Items a Repeater makes are reached through the visual tree of the popup.
    auto *content = shown->property("contentItem").value<QQuickItem *>();
    // Starts from the parent because visualChild leaves out the item it is given, and the content
    // item itself may bear the name.
    return content ? visualChild(content->parentItem(), name) : nullptr;
}
