pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Games

// The on-screen keyboard: three rows (Q to P, A to L, then ENTER, Z to M and delete), at most
// 660 px wide, keys 50 high; ENTER and delete are 1.6 letters wide. A key takes the best mark its
// letter has had. Keys work only while `enabled`; Tab reaches every one.
Item {
    id: keyboard
    objectName: "wordKeyboard"
    property WordGameController controller
    property WordColors colors
    property bool keysEnabled: true
    signal letterPressed(string letter)
    signal enterPressed()
    signal deletePressed()

    function keyPressed(key) {
        if (key === "enter")
            enterPressed()
        else if (key === "delete")
            deletePressed()
        else
            letterPressed(key)
    }

    readonly property real gap: 6
    readonly property real keyboardWidth: Math.min(width, 660)
    readonly property real unit: Math.max(0, Math.min((keyboardWidth - 9 * gap) / 10, (keyboardWidth - 8 * gap) / 10.2))

    implicitHeight: 3 * 50 + 2 * gap

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: keyboard.gap
        Repeater {
            model: 3
            delegate: Row {
                id: keyRow
                required property int index
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: keyboard.gap
                Repeater {
                    model: keyboard.controller ? keyboard.controller.keys : null
                    delegate: AbstractButton {
                        id: keyButton
                        required property string key
                        required property string face
                        required property int mark
                        required property int keyboardRow
                        required property bool wide
                        required property string accessibleName
                        objectName: "wordKey_" + key
                        visible: keyboardRow === keyRow.index
                        width: visible ? keyboard.unit * (wide ? 1.6 : 1) : 0
                        height: 50
                        enabled: keyboard.keysEnabled
                        focusPolicy: Qt.TabFocus
                        Accessible.role: Accessible.Button
                        Accessible.name: accessibleName
                        Keys.onReturnPressed: (event) => { event.accepted = true; if (!event.isAutoRepeat) keyButton.clicked() }
                        Keys.onEnterPressed: (event) => { event.accepted = true; if (!event.isAutoRepeat) keyButton.clicked() }
                        onClicked: keyboard.keyPressed(key)
                        background: Rectangle {
                            radius: 6
                            color: keyboard.colors ? keyboard.colors.keyFill(keyButton.mark) : "lightgrey"
                            opacity: keyButton.enabled ? 1 : 0.6
                            border.width: keyButton.activeFocus ? 2 : 0
                            border.color: Theme.primary
                        }
                        contentItem: Item {
                            Text {
                                anchors.centerIn: parent
                                visible: keyButton.key !== "delete"
                                text: keyButton.face
                                textFormat: Text.PlainText
                                color: keyboard.colors ? keyboard.colors.keyText(keyButton.mark) : "black"
                                font.bold: true
                                font.pixelSize: keyButton.wide ? 13 : 18
                                font.family: Theme.fontFamily
                            }
                            MaterialIcon {
                                anchors.centerIn: parent
                                visible: keyButton.key === "delete"
                                name: "backspace"
                                size: 22
                                color: keyboard.colors ? keyboard.colors.textColor : "black"
                            }
                        }
                    }
                }
            }
        }
    }
}
