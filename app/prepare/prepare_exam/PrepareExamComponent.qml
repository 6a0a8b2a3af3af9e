pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Prepare

// "Exam options": shuffle, learning mode, the exam timer (exam mode only) and the candidate
// name; every change goes straight into the options. With timerOnly (a theory exam, which is
// always timed and takes nothing else from the options) only the exam timer shows.
Rectangle {
    id: card
    property PrepareExamController options
    property bool timerOnly: false

    implicitHeight: column.implicitHeight + 40
    radius: 18
    color: Theme.surface
    border.width: 1
    border.color: Theme.outlineVariant

    component ModeTile: AbstractButton {
        id: tile
        property string value
        property string heading
        property string description
        property string iconName
        readonly property bool chosen: card.options !== null && card.options.mode === tile.value
        Layout.fillWidth: true
        focusPolicy: Qt.StrongFocus
        checkable: false
        padding: 14
        Accessible.role: Accessible.RadioButton
        Accessible.checkable: true
        Accessible.checked: chosen
        Accessible.name: heading + ". " + description
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: card.options.mode = tile.value
        background: Rectangle {
            radius: 14
            color: tile.chosen ? Theme.primaryContainer : "transparent"
            border.width: tile.chosen ? 2 : 1
            border.color: tile.chosen ? Theme.primary500 : Theme.outline
        }
        // The keyboard focus ringed outside the face, which the chosen tile already edges.
        ButtonFocusRing {
            button: tile
            radius: 18
        }
        contentItem: RowLayout {
            spacing: 12
            MaterialIcon {
                name: tile.iconName
                size: 24
                color: tile.chosen ? Theme.onPrimaryContainer : Theme.primary500
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    Layout.fillWidth: true
                    text: tile.heading
                    textFormat: Text.PlainText
                    font.bold: true
                    color: tile.chosen ? Theme.onPrimaryContainer : Theme.onSurface
                }
                Label {
                    Layout.fillWidth: true
                    text: tile.description
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: tile.chosen ? Theme.onPrimaryContainer : Theme.onSurfaceVariant
                }
            }
            MaterialIcon {
                name: tile.chosen ? "check_circle" : "radio_button_unchecked"
                size: 22
                color: tile.chosen ? Theme.primary500 : Theme.outline
            }
        }
    }

    ColumnLayout {
        id: column
        x: 20
        y: 20
        width: card.width - 40
        spacing: 10

        Label {
            Layout.fillWidth: true
            text: "Exam options"
            font.pixelSize: 17
            font.bold: true
            color: Theme.onSurface
        }
        Label {
            Layout.fillWidth: true
            Layout.bottomMargin: 6
            text: "You can adjust these settings before the exam starts."
            wrapMode: Text.Wrap
            color: Theme.onSurfaceVariant
        }

        RowLayout {
            visible: !card.timerOnly
            Layout.fillWidth: true
            spacing: 12
            Rectangle {
                implicitWidth: 40
                implicitHeight: 40
                radius: 12
                color: Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, 0.14)
                MaterialIcon {
                    anchors.centerIn: parent
                    name: "shuffle"
                    color: Theme.primary500
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Label {
                    Layout.fillWidth: true
                    text: "Shuffle questions"
                    font.bold: true
                    color: Theme.onSurface
                }
                Label {
                    Layout.fillWidth: true
                    text: "Display questions in a random order"
                    wrapMode: Text.Wrap
                    color: Theme.onSurfaceVariant
                }
            }
            BrandSwitch {
                id: shuffleSwitch
                objectName: "shuffleSwitch"
                value: card.options ? card.options.shuffle : false
                Accessible.name: "Shuffle questions"
                onToggledTo: (value) => card.options.shuffle = value
            }
        }

        Label {
            visible: !card.timerOnly
            Layout.topMargin: 8
            text: "Learning mode"
            font.bold: true
            color: Theme.onSurface
        }
        ModeTile {
            visible: !card.timerOnly
            objectName: "examModeTile"
            value: "exam"
            heading: "Exam mode"
            description: "Simulate exam conditions with answers shown after submission."
            iconName: "timer"
        }
        ModeTile {
            visible: !card.timerOnly
            objectName: "studyModeTile"
            value: "study"
            heading: "Study mode"
            description: "Learn as you practise with immediate answer feedback."
            iconName: "school"
        }

        ColumnLayout {
            objectName: "examTimerSection"
            visible: card.timerOnly || (card.options ? card.options.examMode : false)
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 8
            RowLayout {
                Layout.fillWidth: true
                Label {
                    Layout.fillWidth: true
                    text: "Exam timer"
                    font.bold: true
                    color: Theme.onSurface
                }
                Label {
                    objectName: "durationLabel"
                    text: card.options ? card.options.durationLabel : ""
                    textFormat: Text.PlainText
                    color: Theme.primary500
                    font.bold: true
                }
            }
            SelectDuration {
                Layout.fillWidth: true
                options: card.options
            }
        }

        OutlinedTextField {
            id: nameField
            objectName: "candidateNameField"
            maximumLength: 100
            visible: !card.timerOnly
            Layout.fillWidth: true
            Layout.topMargin: 8
            label: "Candidate name"
            maxLines: 1
            text: card.options ? card.options.username : ""
            field.inputMethodHints: Qt.ImhNoAutoUppercase
            onEdited: (text) => { if (card.options && card.options.username !== text) card.options.username = text }
        }
    }
}
