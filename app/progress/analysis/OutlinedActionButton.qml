import QtQuick
import QtQuick.Controls
import BrightPath.Core

// An outlined button with a Material icon before its label ("Back to study", "Back to performance").
Button {
    id: control
    property string label
    property string iconName

    flat: true
    hoverEnabled: true
    padding: 12
    leftPadding: 16
    rightPadding: 16
    implicitHeight: 44
    Accessible.name: label
    ButtonFocusRing { button: control; radius: 12 }
    background: Rectangle {
        radius: 10
        color: control.hovered ? Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, 0.06) : "transparent"
        border.width: 1
        border.color: Theme.primary500
    }
    contentItem: Row {
        spacing: 8
        MaterialIcon { name: control.iconName; size: 20; color: Theme.primary500; anchors.verticalCenter: parent.verticalCenter }
        Label { text: control.label; textFormat: Text.PlainText; color: Theme.primary500; font.weight: Font.DemiBold; anchors.verticalCenter: parent.verticalCenter }
    }
}
