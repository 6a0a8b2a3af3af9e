import QtQuick
import QtQuick.Controls
import BrightPath.Core

// A round navigation button of the exam pages: a white icon on the edition's colour, the label as
// tooltip and spoken name. Without a handler (enabled false) it does nothing. Space and Enter press
// it when it has the keyboard focus.
AbstractButton {
    id: control
    property string iconName
    property string label

    objectName: "questionNavButton"
    implicitWidth: 54
    implicitHeight: 54
    focusPolicy: Qt.StrongFocus
    scale: hovered ? 1.06 : 1.0
    Behavior on scale { NumberAnimation { duration: Theme.accessible(160); easing.type: Easing.OutCubic } }

    Accessible.role: Accessible.Button
    Accessible.name: label
    ToolTip.visible: hovered && label.length > 0
    ToolTip.text: label
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: Item {
        // Shadow while hovered.
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 4
            anchors.bottomMargin: -4
            radius: width / 2
            color: Qt.rgba(Theme.secondary500.r, Theme.secondary500.g, Theme.secondary500.b, 80 / 255)
            opacity: control.hovered ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: Theme.accessible(160); easing.type: Easing.OutCubic } }
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, (control.hovered ? 210 : 150) / 255)
            border.width: 4
            border.color: control.visualFocus ? Theme.onSurface : Theme.primary500
            Behavior on color { ColorAnimation { duration: Theme.accessible(160); easing.type: Easing.OutCubic } }
        }
    }
    contentItem: Item {
        MaterialIcon {
            anchors.centerIn: parent
            name: control.iconName
            color: "white"
        }
    }
}
