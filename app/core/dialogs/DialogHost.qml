import QtQuick
import QtQuick.Controls
import BrightPath.Core

// Shows the dialogs that DialogService opens, above everything else of the window. The
// application root holds one; a test may load one of its own.
Item {
    id: host
    objectName: "dialogHost"
    anchors.fill: parent

    // id -> the dialog shown for it
    property var dialogs: ({})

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

    Connections {
        target: DialogService
        function onOpenRequested(id, url, properties, dismissible) { host.openDialog(id, url, properties, dismissible) }
        function onCloseRequested(id) { host.closeDialog(id) }
    }

    Component.onCompleted: DialogService.attachHost(host)
    Component.onDestruction: DialogService.detachHost(host)
}
