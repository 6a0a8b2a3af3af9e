import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Games

// A selectable mode: its title with a filled check circle (selected) or an empty radio button,
// its description, and "pace - purpose" in small type.
AbstractButton {
    id: card
    property var mode: ({})
    property bool selected: false
    readonly property color brand: App.partner.accent600
    readonly property int duration: Theme.reducedMotion ? 0 : 160

    focusPolicy: Qt.StrongFocus
    padding: 14
    Accessible.role: Accessible.RadioButton
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.name: (mode.title || "") + ". " + (mode.description || "")
    Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) card.clicked() }
    Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) card.clicked() }

    background: Rectangle {
        radius: 14
        color: card.selected ? Qt.rgba(card.brand.r, card.brand.g, card.brand.b, Theme.dark ? 0.2 : 0.08)
                             : (card.hovered ? Theme.surfaceContainerLow : Theme.semantic.surface)
        border.width: card.selected ? 2 : 1
        border.color: card.selected ? card.brand : (Theme.dark ? "#5A5A5A" : "#D6D6D6")
        Behavior on color { ColorAnimation { duration: card.duration } }
        Behavior on border.color { ColorAnimation { duration: card.duration } }
    }
    contentItem: ColumnLayout {
        spacing: 4
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            MaterialIcon {
                objectName: "modeMark"
                name: card.selected ? "check_circle" : "radio_button_unchecked"
                size: 22
                color: card.selected ? card.brand : Theme.onSurfaceVariant
            }
            Label {
                Layout.fillWidth: true
                text: card.mode.title || ""
                textFormat: Text.PlainText
                font.pixelSize: 16
                font.bold: true
                elide: Text.ElideRight
                color: card.selected ? card.brand : Theme.onSurface
                Behavior on color { ColorAnimation { duration: card.duration } }
            }
        }
        Label {
            Layout.fillWidth: true
            Layout.leftMargin: 30
            text: card.mode.description || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.onSurfaceVariant
        }
        Label {
            objectName: "modeTags"
            Layout.fillWidth: true
            Layout.leftMargin: 30
            text: (card.mode.paceTag || "") + " - " + (card.mode.purposeTag || "")
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Theme.onSurfaceVariant
        }
    }
    GameFocusRing { radius: 16 }
}
