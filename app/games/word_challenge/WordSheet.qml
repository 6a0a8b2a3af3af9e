import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import BrightPath.Core

// A modal bottom sheet with a drag handle, centred, at most maxWidth wide. Escape or a press
// outside closes it.
Popup {
    id: sheet
    property real maxWidth: 540
    property bool reducedMotion: false
    default property alias body: holder.data

    parent: Overlay.overlay
    modal: true
    Overlay.modal: DialogVeil {}
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.accent: Theme.primary
    Material.background: Theme.dialogBackground
    Material.foreground: Theme.onSurface
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: parent ? Math.min(maxWidth, parent.width) : maxWidth
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    height: Math.min(parent ? parent.height * 0.9 : 600, column.implicitHeight + topPadding + bottomPadding)
    padding: 20
    topPadding: 10

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: sheet.reducedMotion ? 0 : 180 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: sheet.reducedMotion ? 0 : 120 }
    }
    background: Rectangle {
        color: Theme.dialogBackground
        radius: 20
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            width: parent.width
            spacing: 12
            Rectangle {
                objectName: "sheetDragHandle"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 36
                height: 4
                radius: 2
                color: Theme.outline
            }
            Column {
                id: holder
                width: parent.width
                spacing: 12
            }
        }
    }
}
