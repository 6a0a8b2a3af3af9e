import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import BrightPath.Core

// The action of the snack bar's current message, as a flat button: runs the action and closes the
// bar.
Button {
    objectName: "snackBarAction"
    property SnackBarHost host
    text: host && host.current ? host.current.actionText : ""
    flat: true
    Material.foreground: Theme.primary500
    onClicked: {
        const id = host.current.id
        host.close(true)
        MessageService.runAction(id)
    }
}
