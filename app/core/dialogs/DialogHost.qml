import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import BrightPath.Core

// Shows the dialogs that DialogService opens, above everything else of the window, and keeps the
// keys where the learner left them: the Back key answers the dialog or any other overlay of the
// window that holds the keys (a menu, a sheet, the drawer) as Escape does, and when one closes,
// the keyboard focus goes back to the control that had it before. The application root holds one; a
// test may load one of its own.
Item {
    id: host
    objectName: "dialogHost"
    anchors.fill: parent

    // id -> the dialog shown for it
    property var dialogs: ({})
    // The page stack: when the control that had the focus is gone or hidden, the page on top takes
    // the focus (its own control that had it last). The application root gives its stack.
    property T.StackView pageStack: null
    // The control outside the overlay that held the keyboard focus last, and the reason it got it
    // (a focus ring that showed shows again).
    property Item lastFocused: null
    property int lastFocusReason: Qt.OtherFocusReason
    // Whether the focus is in the window's overlay, where dialogs, menus and sheets stand.
    property bool focusInOverlay: false
    // The controls in the overlay that the keyboard gave the focus, with the reason: a menu or the
    // drawer that has the focus back from a dialog closed over it shows it on the same control.
    property var overlayKeyFocus: []

    // The dialog shown for an id, or null.
    function dialog(id) {
        return host.dialogs[id] || null
    }
    // The dialog opened last, or null.
    function topDialog() {
        return dialog(DialogService.topId())
    }

    function openDialog(id, url, properties, dismissible) {
        const component = Qt.createComponent(url)
        if (component.status !== Component.Ready) {
            console.warn("The dialog " + url + " cannot be made: " + component.errorString())
            DialogService.close(id)
            return
        }
        const values = {}
        if (properties) {
            for (const key in properties)
                values[key] = properties[key]
        }
        values.dialogId = id
        const made = component.createObject(host, values)
        if (!made) {
            console.warn("The dialog " + url + " cannot be made")
            DialogService.close(id)
            return
        }
        made.closePolicy = dismissible ? (Popup.CloseOnEscape | Popup.CloseOnPressOutside) : Popup.NoAutoClose
        made.Overlay.modal = veil
        // A dialog that closes by itself (dismissed) ends with no result.
        made.closed.connect(function() { DialogService.close(id) })
        const shown = host.dialogs
        shown[id] = made
        host.dialogs = shown
        made.open()
    }

    function closeDialog(id) {
        const made = host.dialogs[id]
        if (!made)
            return
        const shown = host.dialogs
        delete shown[id]
        host.dialogs = shown
        made.visible = false
        made.destroy()
    }

    Component {
        id: veil
        DialogVeil {}
    }
    OverlayBack {
        window: host.Window.window
    }

    function holds(ancestor, item) {
        for (let i = item; i; i = i.parent) {
            if (i === ancestor)
                return true
        }
        return false
    }
    // Whether the focus rests on no control: on the window's own item, the application root or the
    // page stack, as it does once an overlay that held it has closed.
    function restsOnNoControl(item) {
        return item === host.pageStack || host.holds(item, host)
    }
    function byKeys(reason) {
        return reason === Qt.TabFocusReason || reason === Qt.BacktabFocusReason || reason === Qt.ShortcutFocusReason
    }
    // Remembers how a control of the overlay got the focus; one that a closing popup gave it back
    // to takes the reason it had (its focus ring shows again).
    function followOverlayFocus(control) {
        const kept = host.overlayKeyFocus.filter(entry => entry.control !== control)
        if (control.focusReason === Qt.PopupFocusReason) {
            const before = host.overlayKeyFocus.find(entry => entry.control === control)
            if (before) {
                control.focusReason = before.reason
                kept.push(before)
            }
        } else if (host.byKeys(control.focusReason)) {
            kept.push({ control: control, reason: control.focusReason })
        }
        // The few last are enough: the popups open at one time.
        host.overlayKeyFocus = kept.slice(-8)
    }
    function giveFocusBack() {
        const window = host.Window.window
        const current = window ? window.activeFocusItem : null
        // Another window has the keys, or a control took them meanwhile.
        if (!current || !host.restsOnNoControl(current))
            return
        const page = host.pageStack ? host.pageStack.currentItem : null
        const last = host.lastFocused
        if (last && last.visible && last.enabled && (!page || host.holds(page, last)))
            last.forceActiveFocus(host.lastFocusReason)
        else if (page)
            page.forceActiveFocus()
    }
    Connections {
        target: host.Window.window
        function onActiveFocusItemChanged() {
            const item = host.Window.window ? host.Window.window.activeFocusItem : null
            if (!item)
                return
            if (host.restsOnNoControl(item)) {
                if (host.focusInOverlay)
                    focusReturn.restart()
                host.focusInOverlay = false
                return
            }
            host.focusInOverlay = host.holds(host.Overlay.overlay, item)
            const control = item as T.Control
            if (host.focusInOverlay) {
                if (control)
                    host.followOverlayFocus(control)
            } else {
                host.lastFocused = item
                host.lastFocusReason = control ? control.focusReason : Qt.OtherFocusReason
            }
        }
    }
    // Runs once the closing overlay has let the focus go.
    Timer {
        id: focusReturn
        interval: 0
        onTriggered: host.giveFocusBack()
    }

    Connections {
        target: DialogService
        function onOpenRequested(id, url, properties, dismissible) { host.openDialog(id, url, properties, dismissible) }
        function onCloseRequested(id) { host.closeDialog(id) }
    }

    Component.onCompleted: DialogService.attachHost(host)
    Component.onDestruction: DialogService.detachHost(host)
}
