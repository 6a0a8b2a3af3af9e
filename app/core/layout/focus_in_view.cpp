#include "focus_in_view.h"

#include <QEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>

namespace {

// The room kept between the revealed item and the edge of the view.
constexpr qreal revealMargin = 12;

qreal number(const QObject *object, const char *name)
{
    return object->property(name).toReal();
}

// The scroll position along one axis that shows [low, high] of the content in a view of that size
// scrolled to `at`, within the content's bounds [first, last].
qreal scrolledTo(qreal at, qreal size, qreal low, qreal high, qreal first, qreal last)
{
    qreal wanted = at;
    if (low < at || high - low > size)
        wanted = low;
    else if (high > at + size)
        wanted = high - size;
    return std::clamp(wanted, first, std::max(first, last));
}

// A view whose position its owner sets: one the learner cannot scroll (pages a controller moves
// one at a time), or a list whose position is its current item (a SwipeView's pages, a list that
// keeps its current item in its highlight range). Scrolling it would show another page than the
// one its owner shows, or change its current item behind the owner's back.
bool placedByItsOwner(const QQuickItem *view)
{
    if (!view->property("interactive").toBool())
        return true;
    const QVariant range = view->property("highlightRangeMode");
    constexpr int strictlyEnforceRange = 2; // QQuickItemView::StrictlyEnforceRange
    return range.isValid() && range.toInt() == strictlyEnforceRange;
}

bool movedByKeys(const QQuickItem *item)
{
    const QVariant reason = item->property("focusReason");
    if (!reason.isValid())
        return false;
    const int why = reason.toInt();
    return why == Qt::TabFocusReason || why == Qt::BacktabFocusReason || why == Qt::ShortcutFocusReason;
}

}

FocusInView::FocusInView(QObject *parent)
    : QObject(parent)
{
}

void FocusInView::setWindow(QQuickWindow *window)
{
    if (_window == window)
        return;
    if (_window)
        _window->removeEventFilter(this);
    disconnect(_focusWatch);
    _window = window;
    if (_window) {
        _window->installEventFilter(this);
        _focusWatch = connect(_window, &QQuickWindow::activeFocusItemChanged, this, &FocusInView::focusMoved);
    }
    emit windowChanged();
}

bool FocusInView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _window && event->type() == QEvent::KeyPress && !_keyDelivering) {
        _keyDelivering = true;
        QTimer::singleShot(0, this, [this] { _keyDelivering = false; });
    }
    return QObject::eventFilter(watched, event);
}

void FocusInView::focusMoved()
{
    QQuickItem *item = _window ? _window->activeFocusItem() : nullptr;
    if (!item || !(_keyDelivering || movedByKeys(item)))
        return;
    reveal(item);
    // A view made or changed just now places its items at its next polish: once more after it.
    const QPointer<QQuickItem> focused(item);
    connect(
        _window, &QQuickWindow::afterAnimating, this,
        [focused] {
            if (focused && focused->hasActiveFocus())
                reveal(focused);
        },
        Qt::SingleShotConnection);
    _window->update();
}

void FocusInView::reveal(QQuickItem *item)
{
    if (!item)
        return;
    for (QQuickItem *view = item->parentItem(); view; view = view->parentItem()) {
        if (!view->inherits("QQuickFlickable") || placedByItsOwner(view))
            continue;
        auto *content = view->property("contentItem").value<QQuickItem *>();
        if (!content || !content->isAncestorOf(item))
            continue;
        const QRectF shown = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()))
                                 .adjusted(-revealMargin, -revealMargin, revealMargin, revealMargin);
        const qreal firstY = number(view, "originY") - number(view, "topMargin");
        const qreal lastY =
            number(view, "originY") + number(view, "contentHeight") + number(view, "bottomMargin") - view->height();
        const qreal y =
            scrolledTo(number(view, "contentY"), view->height(), shown.top(), shown.bottom(), firstY, lastY);
        if (lastY > firstY && y != number(view, "contentY"))
            view->setProperty("contentY", y);
        const qreal firstX = number(view, "originX") - number(view, "leftMargin");
        const qreal lastX =
            number(view, "originX") + number(view, "contentWidth") + number(view, "rightMargin") - view->width();
        const qreal x = scrolledTo(number(view, "contentX"), view->width(), shown.left(), shown.right(), firstX, lastX);
        if (lastX > firstX && x != number(view, "contentX"))
            view->setProperty("contentX", x);
    }
}
