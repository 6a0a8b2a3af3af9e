import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Games

// A selectable category: its icon and title (one line) over its description (at most three
// lines). Selected: a 2-pixel border, icon and title in the brand colour on a faint tint of it.
AbstractButton {
    id: card
    property var category: ({})
    property bool selected: false
    readonly property color brand: Theme.primary500
    readonly property int duration: Theme.reducedMotion ? 0 : 160

    focusPolicy: Qt.StrongFocus
    checkable: false
    padding: 14
    Accessible.role: Accessible.RadioButton
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.name: (category.title || "") + ". " + (category.description || "")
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
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            MaterialIcon {
                name: card.category.icon || ""
                size: 24
                color: card.selected ? card.brand : Theme.onSurfaceVariant
                Behavior on color { ColorAnimation { duration: card.duration } }
            }
            Label {
                objectName: "categoryTitle"
                Layout.fillWidth: true
                text: card.category.title || ""
                textFormat: Text.PlainText
                font.pixelSize: 16
                font.bold: true
                elide: Text.ElideRight
                maximumLineCount: 1
                color: card.selected ? card.brand : Theme.onSurface
                Behavior on color { ColorAnimation { duration: card.duration } }
            }
        }
        Label {
            Layout.fillWidth: true
            Layout.fillHeight: true
            text: card.category.description || ""
            textFormat: Text.PlainText
            font.pixelSize: 13
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            verticalAlignment: Text.AlignTop
            color: Theme.onSurfaceVariant
        }
    }
    GameFocusRing { radius: 16 }
}
