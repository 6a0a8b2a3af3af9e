/*
 * Catches a Back key through event filters and turns it into an action on the overlay that has the
 * focus. setWindow() filters the window's content item and follows its focus changes;
 * watchFocusedPopup() adds a filter to the popup item that holds the new focus. eventFilter()
 * hands the key to answer(), and a false from there lets it travel on.
 */
#include "overlay_back.h"

#include "dialog_service.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// Popup.CloseOnEscape of Qt Quick Controls' close policy.
constexpr int closeOnEscape = 0x010;

}

OverlayBack::OverlayBack(QObject *parent)
    : QObject(parent)
{
}

void OverlayBack::setWindow(QQuickWindow *window)
{
    if (_window == window)
        return;
    // The old window's filter and connection go before _window changes, otherwise its focus
    // changes would still call watchFocusedPopup().
    if (_watched)
        _watched->removeEventFilter(this);
    disconnect(_focusWatch);
    _window = window;
    // Every item of the window but the popups hands a key it did not take on to the window's
    // content item last.
    _watched = _window ? _window->contentItem() : nullptr;
    if (_watched)
        _watched->installEventFilter(this);
    if (_window)
        _focusWatch = connect(_window, &QQuickWindow::activeFocusItemChanged, this, &OverlayBack::watchFocusedPopup);
    emit windowChanged();
}

void OverlayBack::watchFocusedPopup()
{
    // Installing the filter again on an item that has it leaves one.
    if (QQuickItem *popupItem = overlayItemHolding(_window ? _window->activeFocusItem() : nullptr))
        popupItem->installEventFilter(this);
}

QQuickItem *OverlayBack::overlayItemHolding(QQuickItem *item)
{
    // The climb follows visual parents and starts at the item itself, while the popup is found as
    // the QObject parent of its item. The classes are private to Qt, hence the check by name.
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        QObject *owner = at->parent();
        if (owner && owner->inherits("QQuickPopup") && at->inherits("QQuickPopupItem"))
            return at;
    }
    return nullptr;
}

bool OverlayBack::answer(bool repeated)
{
    DialogService &dialogs = DialogService::instance();
    QQuickItem *overlayItem = overlayItemHolding(_window ? _window->activeFocusItem() : nullptr);
    QObject *overlay = overlayItem ? overlayItem->parent() : nullptr;
    if (!overlay)
        return repeated ? dialogs.isDialogOpen() : dialogs.answerBack();
    // A held key acts once.
    if (repeated)
        return true;
    const QVariant dialogId = overlay->property("dialogId");
    if (dialogId.isValid() && dialogs.isOpen(dialogId.toInt()))
        return dialogs.answerBack();
    // The policy is a set of flags: 0x011 & 0x010 is non-zero and closes the overlay, 0x001 gives
    // 0 and leaves it open. The key counts as taken either way.
    if (overlay->property("closePolicy").toInt() & closeOnEscape)
        QMetaObject::invokeMethod(overlay, overlay->inherits("QQuickDialog") ? "reject" : "close");
    return true;
}

bool OverlayBack::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == _watched || watched->inherits("QQuickPopupItem"))) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Back && answer(key->isAutoRepeat())) {
            key->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
