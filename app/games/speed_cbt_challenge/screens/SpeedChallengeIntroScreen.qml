pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Games

// The Speed CBT Challenge's first page: choose the exam, the subject and the mode, then start. The
// page makes the run's controller (with the active package's exam contents) and disposes it when
// it goes away before the run started.
GamePage {
    id: page
    objectName: "speedChallengeIntroScreen"
    readonly property SpeedChallengeController controller: SpeedChallenge.newController(page)
    readonly property bool loading: controller.loading
    property bool leaving: false

    title: "Speed CBT Challenge"
    maxWidth: 760
    scroller: body

    function openCountdown() {
        // Only while this page is the one shown (or still coming in); not once it is on its way out.
        const status = page.StackView.status
        if (page.leaving || (status !== StackView.Active && status !== StackView.Activating))
            return
        page.leaving = true
        Router.replace("/speed-challenge-countdown", page.controller)
    }

    Connections {
        target: page.controller
        function onChallengeReady() { page.openCountdown() }
    }
    Component.onCompleted: page.controller.initializeFromActivePackage()
    Component.onDestruction: {
        if (page.controller && page.controller.status === SpeedChallengeController.Setup)
            page.controller.dispose()
    }

    GameScrollColumn {
        id: body
        anchors.fill: parent
        spacing: 14

        // The intro panel.
        Rectangle {
            objectName: "introPanel"
            Layout.fillWidth: true
            implicitHeight: introRow.implicitHeight + 36
            radius: 16
            readonly property color tint: Theme.primary500
            color: Qt.tint(Theme.semantic.surface, Qt.rgba(tint.r, tint.g, tint.b, Theme.dark ? 0.2 : 0.08))
            border.width: 1
            border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.3)
            RowLayout {
                id: introRow
                anchors.fill: parent
                anchors.margins: 18
                spacing: 16
                Rectangle {
                    Layout.preferredWidth: 56
                    Layout.preferredHeight: 56
                    Layout.alignment: Qt.AlignTop
                    radius: 16
                    color: Theme.primary500
                    MaterialIcon { anchors.centerIn: parent; name: "speed"; size: 32; color: "white" }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Label {
                        Layout.fillWidth: true
                        text: "Race against the clock and sharpen your CBT speed."
                        font.pixelSize: 20
                        font.bold: true
                        wrapMode: Text.Wrap
                        color: Theme.onSurface
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "Answer quickly, stay accurate, and build your exam confidence."
                        wrapMode: Text.Wrap
                        color: Theme.onSurfaceVariant
                    }
                }
            }
        }

        // The set-up message.
        Rectangle {
            id: errorPanel
            objectName: "errorPanel"
            Layout.fillWidth: true
            visible: page.controller.errorText.length > 0
            implicitHeight: errorRow.implicitHeight + 24
            radius: 12
            readonly property color tint: Theme.semantic.danger.a > 0 ? Theme.semantic.danger : Theme.error
            color: Qt.tint(Theme.semantic.surface, Qt.rgba(tint.r, tint.g, tint.b, Theme.dark ? 0.2 : 0.1))
            border.width: 1
            border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.45)
            Accessible.role: Accessible.AlertMessage
            Accessible.name: page.controller.errorText
            RowLayout {
                id: errorRow
                anchors.fill: parent
                anchors.margins: 12
                spacing: 10
                MaterialIcon {
                    Layout.alignment: Qt.AlignTop
                    name: "error_outline"
                    size: 22
                    color: errorPanel.tint
                }
                Label {
                    objectName: "errorText"
                    Layout.fillWidth: true
                    text: page.controller.errorText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.onSurface
                }
            }
        }

        Label {
            Layout.topMargin: 4
            text: "Exam type"
            font.bold: true
            color: Theme.onSurface
        }
        OutlinedDropdownButton {
            objectName: "examTypeDropdown"
            Layout.fillWidth: true
            // The box fills the control, so that the focus ring frames the box.
            topInset: 0
            bottomInset: 0
            enabled: !page.loading
            items: page.controller.examContentItems
            value: page.controller.selectedExamContentId
            onChosen: value => page.controller.selectExamContentById(value)
            Accessible.description: "Exam type"
            GameFocusRing { radius: 8 }
        }
        Label {
            Layout.topMargin: 4
            text: "Subject"
            font.bold: true
            color: Theme.onSurface
        }
        OutlinedDropdownButton {
            objectName: "subjectDropdown"
            Layout.fillWidth: true
            topInset: 0
            bottomInset: 0
            enabled: !page.loading
            items: page.controller.courseItems
            value: page.controller.selectedCourseId
            onChosen: value => page.controller.selectCourseById(value)
            Accessible.description: "Subject"
            GameFocusRing { radius: 8 }
        }

        Label {
            Layout.topMargin: 8
            text: "Choose challenge mode"
            font.pixelSize: 18
            font.bold: true
            color: Theme.onSurface
        }
        Repeater {
            model: SpeedChallenge.modes
            delegate: ChallengeModeCard {
                required property var modelData
                objectName: "modeCard_" + modelData.id
                Layout.fillWidth: true
                mode: modelData
                // Also while a run's questions are drawn: the run plays the mode chosen last.
                selected: page.controller.modeId === modelData.id
                onClicked: page.controller.selectMode(modelData.id)
            }
        }

        GamePrimaryButton {
            objectName: "startChallengeButton"
            Layout.fillWidth: true
            Layout.topMargin: 8
            label: page.loading ? "Preparing your speed challenge..." : "Start Challenge"
            iconName: "play_arrow"
            isLoading: page.loading
            onClicked: page.controller.startChallenge()
        }
    }
}
