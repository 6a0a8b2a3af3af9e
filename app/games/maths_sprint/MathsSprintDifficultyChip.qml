import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Games

// A choice chip for one difficulty, its title bold when selected.
AbstractButton {
    id: chip
    property var difficulty: ({})
    property bool selected: false
    readonly property color brand: Theme.primary500

    focusPolicy: Qt.StrongFocus
    leftPadding: 18
    rightPadding: 18
    topPadding: 8
    bottomPadding: 8
    text: difficulty.title || ""
    Accessible.role: Accessible.RadioButton
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.name: text
    Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) chip.clicked() }
    Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) chip.clicked() }

    background: Rectangle {
        radius: Theme.chipRadius
        color: chip.selected ? Theme.chipSelected : (chip.hovered ? Theme.surfaceContainerLow : "transparent")
        border.width: chip.selected ? 2 : 1
        border.color: chip.selected ? chip.brand : (Theme.dark ? "#5A5A5A" : "#C8C8C8")
        Behavior on color { ColorAnimation { duration: Theme.reducedMotion ? 0 : 160 } }
    }
    contentItem: Row {
        spacing: 6
        MaterialIcon {
            visible: chip.selected
            name: "check"
            size: 18
            color: chip.brand
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            text: chip.text
            textFormat: Text.PlainText
            font.pixelSize: 15
            font.bold: chip.selected
            color: chip.selected ? Theme.onSurface : Theme.onSurfaceVariant
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    GameFocusRing {}
}
