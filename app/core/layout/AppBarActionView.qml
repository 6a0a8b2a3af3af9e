import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// One home-mode action of the desktop app bar: the icon and the label in white, a hand pointer
// over it. It is a button: a click, a tap, or Space or Return once Tab has reached it (its focus
// ring in white on the bar) runs `tapped`.
AbstractButton {
    id: action
    property string label
    property string iconAsset
    property string iconName
    property bool ringed: false
    signal tapped()

    focusPolicy: Qt.StrongFocus
    implicitWidth: row.implicitWidth + 15
    implicitHeight: row.implicitHeight
    Accessible.role: Accessible.Button
    Accessible.name: label
    onClicked: action.tapped()

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
    ButtonFocusRing { button: action; border.color: "white" }

    RowLayout {
        id: row
        spacing: 0
        Rectangle {
            Layout.margins: 3
            Layout.rightMargin: action.ringed ? 8 : 3
            implicitWidth: 26
            implicitHeight: 26
            radius: 13
            color: "transparent"
            border.width: action.ringed ? 1 : 0
            border.color: "white"
            PlatformIcon {
                anchors.centerIn: parent
                svg: action.iconAsset
                icon: action.iconName
                color: "white"
                size: 18
            }
        }
        Text {
            text: action.label
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }
}
