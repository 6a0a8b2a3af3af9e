import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import BrightPath.Core

// The action of the snack bar's current message, as a flat button: runs the action and closes the
// bar.
Button {
    id: actionButton
    objectName: "snackBarAction"
    property SnackBarHost host
    text: host && host.current ? host.current.actionText : ""
    contentItem: ControlText { control: actionButton; horizontalAlignment: Text.AlignHCenter }
    flat: true
    Material.foreground: Theme.primary500
    onClicked: {
        const id = host.current.id
        host.close(true)
        MessageService.runAction(id)
    }
}
