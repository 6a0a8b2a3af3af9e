import QtQuick
import QtQuick.Controls
import BrightPath.Core

// A toggle chip of the study-plan set-up: brand-tinted with a check mark when selected.
AbstractButton {
    id: chip

    property bool selected: false

    implicitWidth: row.implicitWidth + 24
    implicitHeight: 36
    checkable: false
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.name: text

    background: Rectangle {
        radius: Theme.chipRadius > 0 ? Theme.chipRadius : 8
        color: chip.selected ? Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, Theme.dark ? 0.35 : 0.14)
                             : (chip.hovered ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.05) : "transparent")
        border.width: chip.visualFocus ? 2 : 1
        border.color: chip.selected || chip.visualFocus ? Theme.primary500 : Theme.outlineVariant
    }
    contentItem: Item { // qmllint disable deferred-property-id
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            MaterialIcon {
                visible: chip.selected
                name: "check"
                size: 18
                color: Theme.dark ? "white" : Theme.primary500
                anchors.verticalCenter: parent.verticalCenter
            }
            Label {
                text: chip.text
                textFormat: Text.PlainText
                color: Theme.onSurface
                font.pixelSize: 14
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
