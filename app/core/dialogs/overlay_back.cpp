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
    if (_watched)
        _watched->removeEventFilter(this);
    _window = window;
    // Every item of the window, the overlay's popups included, hands a key it did not take on to
    // the window's content item last.
    _watched = _window ? _window->contentItem() : nullptr;
    if (_watched)
        _watched->installEventFilter(this);
    emit windowChanged();
}

void OverlayBack::setOverlay(QQuickItem *overlay)
{
    if (_overlay == overlay)
        return;
    disconnect(_popupsWatch);
    _overlay = overlay;
    if (_overlay) {
        _popupsWatch = connect(_overlay, &QQuickItem::childrenChanged, this, &OverlayBack::watchPopups);
        watchPopups();
    }
    emit overlayChanged();
}

void OverlayBack::watchPopups()
{
    // Installing the filter again on an item that has it leaves one.
    for (QQuickItem *item : _overlay->childItems()) {
        if (item->inherits("QQuickPopupItem"))
            item->installEventFilter(this);
    }
}

QObject *OverlayBack::overlayHolding(QQuickItem *item)
{
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        QObject *owner = at->parent();
        if (owner && owner->inherits("QQuickPopup") && at->inherits("QQuickPopupItem"))
            return owner;
    }
    return nullptr;
}

bool OverlayBack::answer(bool repeated)
{
    DialogService &dialogs = DialogService::instance();
    QObject *overlay = overlayHolding(_window ? _window->activeFocusItem() : nullptr);
    if (!overlay)
        return repeated ? dialogs.isDialogOpen() : dialogs.answerBack();
    // A held key acts once.
    if (repeated)
        return true;
    const QVariant dialogId = overlay->property("dialogId");
    if (dialogId.isValid() && dialogs.isOpen(dialogId.toInt()))
        return dialogs.answerBack();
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
