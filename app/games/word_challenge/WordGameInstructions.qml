pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Games

// "How to Play": the rules, an example row (PLAIN against PLANT) and "Got it". However it closes,
// the page marks the instructions seen.
Dialog {
    id: dialog
    objectName: "wordInstructions"
    property WordColors colors
    property bool reducedMotion: false

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    Overlay.modal: DialogVeil {}
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.accent: Theme.primary
    Material.background: Theme.dialogBackground
    Material.foreground: Theme.onSurface
    focus: true
    width: Math.min(parent ? parent.width - 32 : 480, 480)
    padding: 24
    topPadding: 8
    background: Rectangle { radius: 20; color: Theme.dialogBackground }

    header: RowLayout {
        spacing: 10
        MaterialIcon {
            Layout.leftMargin: 24
            Layout.topMargin: 20
            name: "school"
            color: Theme.primary
            size: 26
        }
        Label {
            Layout.topMargin: 20
            Layout.fillWidth: true
            text: "How to Play"
            font.pixelSize: 20
            font.bold: true
            color: Theme.onSurface
        }
    }

    Column {
        width: dialog.availableWidth
        spacing: 10
        Label {
            width: dialog.availableWidth
            wrapMode: Text.Wrap
            font.bold: true
            text: "Find the five-letter word in six attempts."
        }
        Repeater {
            model: [
                "Every guess must be a valid five-letter English word.",
                "A green tile and check mark mean the letter is in the correct position.",
                "A yellow-orange tile means the letter is in the word but belongs in another position.",
                "A neutral tile means the letter is not in the word.",
                "Use each attempt to discover the exact letters and positions."
            ]
            delegate: Label {
                required property int index
                required property string modelData
                width: dialog.availableWidth
                wrapMode: Text.Wrap
                text: (index + 1) + ". " + modelData
                textFormat: Text.PlainText
            }
        }
        Row {
            objectName: "instructionsExample"
            spacing: 6
            anchors.horizontalCenter: parent.horizontalCenter
            Repeater {
                model: [["P", 0], ["L", 0], ["A", 0], ["I", 3], ["N", 2]]
                delegate: WordTile {
                    required property var modelData
                    required property int index
                    letter: modelData[0]
                    mark: modelData[1]
                    size: 48
                    colors: dialog.colors
                    reducedMotion: true
                    accessibleName: modelData[0] + (modelData[1] === 0 ? ", correct position" : modelData[1] === 2 ? ", present in another position" : ", not in the word")
                }
            }
        }
        Label {
            width: dialog.availableWidth
            wrapMode: Text.Wrap
            text: "In PLAIN against PLANT, N is yellow-orange because it belongs in another position."
        }
    }

    footer: Item {
        implicitHeight: gotIt.implicitHeight + 16
        Button {
            id: gotIt
            objectName: "instructionsGotIt"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.top: parent.top
            text: "Got it"
            flat: true
            Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) gotIt.clicked() }
            Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) gotIt.clicked() }
            onClicked: dialog.close()
        }
    }
    onOpened: gotIt.forceActiveFocus()
}
