import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Games

// A Speed CBT Challenge mode: its title in bold with a filled check (selected) or an empty circle,
// its description, and "pace • purpose". The selected card has a 2-pixel border in the brand
// colour over a faint tint of it; the others a light grey 1-pixel border. The whole card presses.
AbstractButton {
    id: card
    property var mode: ({})
    property bool selected: false
    readonly property color brand: Theme.primary500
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
        opacity: card.enabled ? 1 : 0.6
        color: card.selected ? Qt.tint(Theme.semantic.surface, Qt.rgba(card.brand.r, card.brand.g, card.brand.b, Theme.dark ? 0.2 : 0.08))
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
                objectName: "modeTitle"
                Layout.fillWidth: true
                text: card.mode.title || ""
                textFormat: Text.PlainText
                font.pixelSize: 16
                font.bold: true
                elide: Text.ElideRight
                color: card.selected ? card.brand : Theme.onSurfaceVariant
                Behavior on color { ColorAnimation { duration: card.duration } }
            }
        }
        Label {
            Layout.fillWidth: true
            Layout.leftMargin: 30
            text: card.mode.description || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.onSurface
        }
        Label {
            objectName: "modeTags"
            Layout.fillWidth: true
            Layout.leftMargin: 30
            text: (card.mode.paceTag || "") + " \u2022 " + (card.mode.purposeTag || "")
            textFormat: Text.PlainText
            font.pixelSize: 12
            wrapMode: Text.Wrap
            color: Theme.onSurfaceVariant
        }
    }
    GameFocusRing { radius: 16 }
}
