pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Games

// The on-screen keypad: digits, ".", "/", backspace, "-", "%", "Clear" and "Submit". Every key is
// a button that Tab reaches and Space or Enter presses; all are disabled while enabled is false.
Item {
    id: keypad
    signal key(string character)
    signal backspace()
    signal clear()
    signal submit()

    // Twelve columns; every key spans some of them, rows of equal height.
    readonly property real spacing: 8
    readonly property real keyHeight: 52
    readonly property real unit: (width - 11 * spacing) / 12
    implicitWidth: 320
    implicitHeight: 5 * keyHeight + 4 * spacing

    // label, what it does ("key", "backspace", "clear", "submit"), columns spanned, row, first column
    readonly property var keys: [
        ["7", "key", 4, 0, 0], ["8", "key", 4, 0, 4], ["9", "key", 4, 0, 8],
        ["4", "key", 4, 1, 0], ["5", "key", 4, 1, 4], ["6", "key", 4, 1, 8],
        ["1", "key", 4, 2, 0], ["2", "key", 4, 2, 4], ["3", "key", 4, 2, 8],
        [".", "key", 3, 3, 0], ["0", "key", 3, 3, 3], ["/", "key", 3, 3, 6], ["", "backspace", 3, 3, 9],
        ["-", "key", 2, 4, 0], ["%", "key", 2, 4, 2], ["Clear", "clear", 4, 4, 4], ["Submit", "submit", 4, 4, 8]
    ]

    Repeater {
        model: keypad.keys
        delegate: Button {
            id: keyButton
            required property var modelData
            readonly property string kind: modelData[1]
            readonly property bool isSubmit: kind === "submit"
            readonly property bool isClear: kind === "clear"
            objectName: kind === "key" ? "keypadKey_" + modelData[0] : "keypad" + kind.charAt(0).toUpperCase() + kind.slice(1)
            x: modelData[4] * (keypad.unit + keypad.spacing)
            y: modelData[3] * (keypad.keyHeight + keypad.spacing)
            width: modelData[2] * keypad.unit + (modelData[2] - 1) * keypad.spacing
            height: keypad.keyHeight
            focusPolicy: Qt.StrongFocus
            text: modelData[0]
            font.pixelSize: 20
            font.bold: true
            Accessible.name: kind === "backspace" ? "Backspace" : text

            function press() {
                switch (kind) {
                case "key": keypad.key(modelData[0]); break
                case "backspace": keypad.backspace(); break
                case "clear": keypad.clear(); break
                case "submit": keypad.submit(); break
                }
            }
            // Return and Enter press it as Space does (the root's ReturnPress), through its click.
            onClicked: press()

            background: Rectangle {
                radius: 12
                color: keyButton.isSubmit ? Theme.primary500
                                          : keyButton.isClear ? (Theme.dark ? "#616161" : "#BDBDBD")
                                                              : (Theme.dark ? "#2E2E2E" : "#F1F1F4")
                opacity: keyButton.enabled ? 1 : 0.45
                border.width: keyButton.isSubmit || keyButton.isClear ? 0 : 1
                border.color: Theme.outlineVariant
                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    color: keyButton.isSubmit ? "white" : Theme.onSurface
                    opacity: keyButton.down ? 0.18 : (keyButton.hovered ? 0.08 : 0)
                }
            }
            contentItem: Item {
                implicitHeight: 28
                MaterialIcon {
                    anchors.centerIn: parent
                    visible: keyButton.kind === "backspace"
                    name: "backspace"
                    color: Theme.onSurface
                }
                Label {
                    anchors.centerIn: parent
                    visible: keyButton.kind !== "backspace"
                    text: keyButton.text
                    textFormat: Text.PlainText
                    font: keyButton.font
                    color: keyButton.isSubmit ? "white" : (keyButton.isClear ? "black" : Theme.onSurface)
                }
            }
            GameFocusRing {}
        }
    }
}
