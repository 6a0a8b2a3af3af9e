pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import BrightPath.Core
import BrightPath.Games

// The running sprint: the question pane (clock, score, correct and streak pills, progress of the
// counted mode, the question and the feedback) and the answer pane (answer box, keypad, "Skip").
// The back action pauses and asks before quitting; a finished run opens the result page once.
GamePage {
    id: page
    objectName: "mathsSprintPlayScreen"
    property var routeArgument
    property MathsSprintController controller: routeArgument ? routeArgument : null
    readonly property bool playing: controller !== null && controller.status === MathsSprintController.Playing
    readonly property bool paused: controller !== null && controller.status === MathsSprintController.Paused
    readonly property bool sideBySide: body.width >= 760
    property bool resultOpened: false
    // The answer control that had the keyboard focus last, given it back after a lock or a pause.
    property Item lastAnswerControl: null
    property int lastFocusReason: Qt.OtherFocusReason
    property bool wasLocked: false

    title: "Maths Sprint"
    maxWidth: 980
    scroller: body
    backAction: function() { page.confirmQuit() }

    actionName: "pause"
    actionIcon: "pause"
    actionTip: "Pause"
    onGameAction: if (page.controller) page.controller.pause()

    function confirmQuit() {
        if (!page.controller) {
            Router.pop()
            return
        }
        page.controller.pause()
        MessageService.showDialog({
            title: "Quit Sprint?",
            message: "Are you sure you want to quit this sprint? Your current progress will be lost.",
            continueLabel: "Quit",
            cancelLabel: "Resume",
            isDestructive: true,
            cancelAction: function() { page.controller.resume() },
            continueAction: function() {
                page.controller.quitSprint()
                Router.pop()
            }
        })
    }
    function quitFromOverlay() {
        page.controller.quitSprint()
        Router.popToFirst()
    }
    function checkCompletion() {
        if (page.resultOpened || !page.controller)
            return
        if (page.controller.status === MathsSprintController.Completed && page.controller.hasResult) {
            page.resultOpened = true
            resultTimer.start()
        }
    }
    function openResult() {
        Router.replace("/maths-sprint-result", page.controller)
    }
    function inAnswerPane(item) {
        for (let p = item; p; p = p.parent) {
            if (p === answerPane)
                return true
        }
        return false
    }
    function restoreFocus() {
        const now = page.Window.activeFocusItem
        if (page.lastAnswerControl && page.lastAnswerControl.enabled && (!now || now === page || !now.visible))
            page.lastAnswerControl.forceActiveFocus(page.lastFocusReason)
    }

    Connections {
        target: page.controller
        function onChanged() {
            page.checkCompletion()
            const locked = page.controller.isAnswerLocked
            if (page.wasLocked && !locked && page.playing)
                page.restoreFocus()
            page.wasLocked = locked
        }
    }
    Connections {
        target: page.Window.window
        function onActiveFocusItemChanged() {
            const item = page.Window.window ? page.Window.window.activeFocusItem : null
            if (item && page.inAnswerPane(item)) {
                page.lastAnswerControl = item
                // The templates' control, which every control derives from (the style's own
                // Control type is not the base of its buttons).
                const control = item as T.Control
                page.lastFocusReason = control ? control.focusReason : Qt.OtherFocusReason
            }
        }
    }
    Component.onCompleted: {
        if (page.controller)
            page.controller.attachPage(page)
        page.checkCompletion()
    }
    // Opens the result page after the current frame.
    Timer {
        id: resultTimer
        interval: 0
        onTriggered: page.openResult()
    }

    GameScrollColumn {
        id: body
        objectName: "playBody"
        anchors.fill: parent
        enabled: !page.paused

        GridLayout {
            objectName: "playPanes"
            Layout.fillWidth: true
            columns: page.sideBySide ? 2 : 1
            columnSpacing: 20
            rowSpacing: 16

            // The question pane.
            Rectangle {
                id: questionPane
                objectName: "questionPane"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                implicitHeight: questionColumn.implicitHeight + 36
                radius: 16
                color: Theme.semantic.surface
                border.width: 1
                border.color: Theme.outlineVariant

                ColumnLayout {
                    id: questionColumn
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 18
                    spacing: 14

                    // Clock, score, correct answers and streak, centred and wrapping.
                    CentredFlow {
                        id: stats
                        objectName: "sprintStats"
                        Layout.fillWidth: true
                        spacing: 4
                        MathsSprintTimer {
                            id: timer
                            objectName: "sprintTimer"
                            readonly property bool timed: page.controller ? page.controller.isTimed : true
                            label: timed ? "Time" : "Used"
                            seconds: page.controller ? (timed ? page.controller.remainingSeconds : page.controller.elapsedSeconds) : 0
                            low: timed && page.controller !== null && page.controller.remainingSeconds <= 10
                        }
                        MathsSprintPill {
                            id: scorePill
                            objectName: "scorePill"
                            iconName: "star"
                            label: "Score"
                            value: page.controller ? page.controller.score : 0
                        }
                        MathsSprintPill {
                            id: correctPill
                            objectName: "correctPill"
                            iconName: "check"
                            label: "Correct"
                            value: page.controller ? page.controller.correctCount : 0
                        }
                        MathsSprintPill {
                            id: streakPill
                            objectName: "streakPill"
                            iconName: "local_fire_department"
                            label: "Streak"
                            value: page.controller ? page.controller.streak : 0
                        }
                    }
                    ProgressBar {
                        objectName: "sprintProgress"
                        Layout.fillWidth: true
                        visible: page.controller !== null && !page.controller.isTimed
                        value: page.controller ? page.controller.progress : 0
                    }
                    Label {
                        objectName: "questionContext"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: page.controller ? page.controller.categoryTitle + " - " + page.controller.difficultyTitle : ""
                        textFormat: Text.PlainText
                        color: Theme.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                    Label {
                        objectName: "questionText"
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        Layout.bottomMargin: 8
                        horizontalAlignment: Text.AlignHCenter
                        text: page.controller ? page.controller.questionText : ""
                        textFormat: Text.PlainText
                        font.pixelSize: 34
                        font.bold: true
                        wrapMode: Text.Wrap
                        color: Theme.onSurface
                    }
                    Label {
                        id: feedbackLabel
                        objectName: "feedbackText"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: page.controller ? page.controller.feedback : ""
                        textFormat: Text.PlainText
                        font.pixelSize: 17
                        font.bold: true
                        color: App.partner.accent600
                        wrapMode: Text.Wrap
                        onTextChanged: if (!Theme.reducedMotion) fade.restart()
                        NumberAnimation on opacity { id: fade; from: 0; to: 1; duration: 180; running: false }
                    }
                }
            }

            // The answer pane.
            ColumnLayout {
                id: answerPane
                objectName: "answerPane"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                spacing: 14

                MathsSprintAnswerDisplay {
                    objectName: "answerDisplay"
                    Layout.fillWidth: true
                    input: page.controller ? page.controller.input : ""
                    errorText: page.controller ? page.controller.inputError : ""
                }
                MathsSprintKeypad {
                    objectName: "keypad"
                    Layout.fillWidth: true
                    enabled: page.playing && !page.controller.isAnswerLocked
                    onKey: character => page.controller.appendInput(character)
                    onBackspace: page.controller.backspace()
                    onClear: page.controller.clearInput()
                    onSubmit: page.controller.submitAnswer()
                }
                GamePrimaryButton {
                    objectName: "skipButton"
                    Layout.fillWidth: true
                    variant: "dark"
                    label: "Skip"
                    iconName: "skip_next"
                    enabled: page.controller !== null && !page.controller.isAnswerLocked
                    onClicked: page.controller.skipQuestion()
                }
            }
        }
    }

    // The pause overlay: a dark veil over the body, under the app bar.
    GamePauseOverlay {
        parent: page.contentItem
        visible: page.paused
        title: "Sprint Paused"
        quitLabel: "Quit Sprint"
        quitObjectName: "quitSprintButton"
        onResumeRequested: page.controller.resume()
        onQuitRequested: page.quitFromOverlay()
        onDismissed: {
            page.forceActiveFocus()
            page.restoreFocus()
        }
    }
}
