import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// One tappable row of a range selector: a filled check circle on a tint when ticked, an empty
// circle otherwise.
AbstractButton {
    id: tile
    property bool ticked: false
    property string label

    implicitHeight: 40
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: ticked
    Accessible.name: label
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: 10
        color: tile.ticked ? Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, 0.12)
                           : (tile.hovered ? Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, 0.05) : "transparent")
        border.width: tile.visualFocus ? 2 : 0
        border.color: Theme.primary500
    }
    contentItem: RowLayout {
        spacing: 10
        MaterialIcon {
            Layout.leftMargin: 8
            name: tile.ticked ? "check_circle" : "radio_button_unchecked"
            size: 22
            color: tile.ticked ? Theme.primary500 : Theme.outline
        }
        Label {
            Layout.fillWidth: true
            text: tile.label
            textFormat: Text.PlainText
            color: Theme.onSurface
            font.bold: tile.ticked
        }
    }
}
