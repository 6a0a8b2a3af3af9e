import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import BrightPath.Core

// A waiting dialog without buttons: its opener closes it when the long task ends
// (DialogService.closeTop()).
Popup {
    id: dialog
    objectName: "loadingDialog"
    property int dialogId: -1

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: 20
    exit: Transition {}
    background: Rectangle {
        radius: 12
        color: Theme.dark ? "#424242" : Theme.surface
    }

    Row {
        spacing: 20
        BusyIndicator {
            width: 36
            height: 36
            running: dialog.visible
            Material.accent: Theme.primary500
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: "Loading..."
            color: Theme.onSurface
        }
    }
}
