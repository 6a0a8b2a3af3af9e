import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import BrightPath.Core

// The extended floating button of the performance pages: an icon and a label, with a tooltip.
Button {
    id: fab
    property string iconName
    property string label
    property string tip

    hoverEnabled: true
    padding: 16
    implicitHeight: 56
    ToolTip.visible: hovered && tip.length > 0
    ToolTip.text: tip
    Accessible.name: label
    Accessible.description: tip
    ButtonFocusRing { button: fab; radius: 20 }
    background: Rectangle {
        radius: 16
        color: Theme.primary500
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "white"
            opacity: fab.down ? 0.16 : (fab.hovered ? 0.08 : 0)
        }
    }
    contentItem: Row {
        spacing: 10
        MaterialIcon { name: fab.iconName; color: "white"; anchors.verticalCenter: parent.verticalCenter }
        Label {
            text: fab.label
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 15
            font.weight: Font.DemiBold
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
