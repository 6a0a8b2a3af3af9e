pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Community

// A chooser of one text among a few: a button (at most 520 wide, at least 56 high) that shows the
// current choice capitalised and opens a menu of the choices over itself. chosen(index) reports
// the entry picked; the owner changes current.
ItemDelegate {
    id: control

    property var choices: []
    property string current
    readonly property string currentLabel: GuidanceTexts.capitalize(current)
    signal chosen(int index)

    implicitWidth: 520
    implicitHeight: Math.max(56, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 16
    rightPadding: 12
    Accessible.role: Accessible.ComboBox
    Accessible.name: currentLabel
    ToolTip.visible: hovered
    ToolTip.delay: 500
    ToolTip.text: "Choose " + currentLabel
    // A delegate takes no focus by itself: the chooser is a control the keys reach, and Space or
    // Return opens its menu, where Tab walks the choices.
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) control.clicked() }
    Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) control.clicked() }
    ButtonFocusRing {
        button: control
        radius: 12
    }

    background: Rectangle {
        radius: 10
        color: control.hovered ? Theme.surfaceContainerLow : Theme.cardColor
        border.width: 1
        border.color: menu.visible ? Theme.primary500 : Theme.outlineVariant
    }
    contentItem: RowLayout {
        spacing: 12
        MaterialIcon {
            name: "account_balance"
            size: 22
            color: Theme.primary500
        }
        Label {
            objectName: "dropDownLabel"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: control.currentLabel
            elide: Text.ElideRight
            font.pixelSize: 16
            color: Theme.onSurface
        }
        MaterialIcon {
            name: menu.visible ? "arrow_drop_up" : "arrow_drop_down"
            color: Theme.onSurfaceVariant
        }
    }

    onClicked: menu.open()

    Popup {
        id: menu
        objectName: "dropDownMenu"
        y: 0
        width: control.width
        focus: true
        padding: 0
        topPadding: 6
        margins: 12
        Material.theme: Theme.dark ? Material.Dark : Material.Light
        Material.accent: Theme.primary500
        Material.foreground: Theme.onSurface
        bottomPadding: 6
        background: Rectangle {
            radius: 10
            color: Theme.dialogBackground
            border.width: 1
            border.color: Theme.outlineVariant
        }
        // The popup's one child gives it its size (an id inside the deferred contentItem would
        // make its creation immediate).
        Column {
            Repeater {
                model: control.choices
                delegate: ItemDelegate {
                    id: dropDownEntry
                    required property int index
                    required property string modelData
                    objectName: "dropDownEntry_" + modelData
                    width: menu.availableWidth
                    height: 48
                    text: GuidanceTexts.capitalize(modelData)
                    contentItem: ControlText { control: dropDownEntry }
                    font.bold: modelData === control.current
                    highlighted: modelData === control.current
                    focusPolicy: Qt.StrongFocus
                    Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) dropDownEntry.clicked() }
                    Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) dropDownEntry.clicked() }
                    ButtonFocusRing {
                        button: dropDownEntry
                        inside: true
                    }
                    onClicked: {
                        menu.close()
                        control.chosen(index)
                    }
                }
            }
        }
    }
}
