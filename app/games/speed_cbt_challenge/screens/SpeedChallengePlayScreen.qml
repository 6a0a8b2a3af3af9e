pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Exam
import BrightPath.Games

// The running challenge: the clock, score and streak, the progress, the question and its option
// cards, and the feedback. The keys A to E answer with that option wherever the focus is on the
// page. The back action pauses and asks before quitting; a finished run opens the result page once.
GamePage {
    id: page
    objectName: "speedChallengePlayScreen"
    property var routeArgument
    property SpeedChallengeController controller: routeArgument ? routeArgument : null
    readonly property bool playing: controller !== null && controller.status === SpeedChallengeController.Playing
    readonly property bool paused: controller !== null && controller.status === SpeedChallengeController.Paused
    property bool resultOpened: false
    // The letter of the option card that had the keyboard focus last, given back after a new
    // question or a pause.
    property string lastFocusedLetter
    property int lastFocusReason: Qt.OtherFocusReason

    title: "Speed CBT Challenge"
    maxWidth: 760
    scroller: body
    backAction: function() { page.confirmQuit() }

    actionName: "pause"
    actionIcon: "pause"
    actionTip: "Pause"
    onGameAction: if (page.controller) page.controller.pause()

    keyHandler: function(event) {
        if (!page.playing || DialogService.dialogOpen || (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)))
            return false
        const letter = event.text.toUpperCase()
        if (letter.length !== 1 || "ABCDE".indexOf(letter) < 0)
            return false
        for (let i = 0; i < optionRepeater.count; ++i) {
            const card = optionRepeater.itemAt(i) as AnswerOptionCard
            if (card && card.letter === letter) {
                page.controller.submitAnswer(letter)
                return true
            }
        }
        return false
    }

    function confirmQuit() {
        if (!page.controller) {
            Router.pop()
            return
        }
        page.controller.pause()
        MessageService.showDialog({
            title: "Quit Challenge?",
            message: "Are you sure you want to quit this challenge? Your current progress will be lost.",
            continueLabel: "Quit",
            cancelLabel: "Resume",
            isDestructive: true,
            cancelAction: function() { page.controller.resume() },
            continueAction: function() {
                page.controller.quitChallenge()
                Router.pop()
            }
        })
    }
    function quitFromOverlay() {
        page.controller.quitChallenge()
        Router.popToFirst()
    }
    function checkCompletion() {
        if (page.resultOpened || !page.controller)
            return
        if (page.controller.status === SpeedChallengeController.Completed && page.controller.hasResult) {
            page.resultOpened = true
            resultTimer.start()
        }
    }
    function openResult() {
        Router.replace("/speed-challenge-result", page.controller)
    }
    // Gives the focus back to the option card with the letter that had it (or the first card)
    // when nothing on the page holds it any more.
    function restoreFocus() {
        if (page.lastFocusedLetter.length === 0 || !page.playing)
            return
        const now = page.Window.activeFocusItem
        if (now && now !== page && now.visible && now.enabled)
            return
        let target = null
        for (let i = 0; i < optionRepeater.count; ++i) {
            const card = optionRepeater.itemAt(i) as AnswerOptionCard
            if (card && (target === null || card.letter === page.lastFocusedLetter))
                target = card
        }
        if (target)
            target.forceActiveFocus(page.lastFocusReason)
    }

    Connections {
        target: page.controller
        function onChanged() { page.checkCompletion() }
        function onQuestionChanged() {
            // A new question shows from its top.
            body.contentY = 0
            focusTimer.restart()
        }
    }
    Connections {
        target: page.Window.window
        function onActiveFocusItemChanged() {
            const item = page.Window.window ? page.Window.window.activeFocusItem : null
            const card = item as AnswerOptionCard
            if (card) {
                page.lastFocusedLetter = card.letter
                page.lastFocusReason = card.focusReason
            }
        }
    }
    Component.onCompleted: {
        if (page.controller)
            page.controller.attachPage(page)
        page.checkCompletion()
    }
    // Gives the focus back once the new question's cards are made.
    Timer {
        id: focusTimer
        interval: 0
        onTriggered: page.restoreFocus()
    }
    // Opens the result page after the current frame.
    Timer {
        id: resultTimer
        interval: 0
        onTriggered: page.openResult()
    }

    Label {
        objectName: "noQuestion"
        anchors.centerIn: parent
        width: parent.width - 32
        visible: page.controller === null || !page.controller.hasQuestion
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "Questions are not available for this challenge."
        color: Theme.onSurfaceVariant
        font.pixelSize: 16
    }

    GameScrollColumn {
        id: body
        objectName: "playBody"
        anchors.fill: parent
        visible: page.controller !== null && page.controller.hasQuestion
        enabled: !page.paused
        spacing: 14

        // Clock, score and streak, centred and wrapping.
        CentredFlow {
            objectName: "challengeStats"
            Layout.fillWidth: true
            spacing: 8
            SpeedTimer {
                id: timer
                objectName: "speedTimer"
                remainingSeconds: page.controller ? page.controller.remainingSeconds : 0
                totalSeconds: page.controller ? page.controller.timeLimitSeconds : 0
            }
            MathsSprintPill {
                id: scorePill
                objectName: "scorePill"
                iconName: "star"
                label: "Score"
                value: page.controller ? page.controller.score : 0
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
            objectName: "challengeProgress"
            Layout.fillWidth: true
            value: page.controller ? page.controller.progress : 0
            Accessible.name: "Challenge progress"
            Accessible.description: Math.round(value * 100) + " percent"
        }
        Label {
            objectName: "questionPosition"
            Layout.fillWidth: true
            text: page.controller ? "Question " + (page.controller.currentIndex + 1) + " of " + page.controller.questionCount : ""
            textFormat: Text.PlainText
            font.pixelSize: 16
            font.bold: true
            color: Theme.primary500
        }
        Rectangle {
            objectName: "questionPanel"
            Layout.fillWidth: true
            implicitHeight: questionHtml.implicitHeight + 32
            radius: 14
            color: Theme.semantic.surface
            border.width: 1
            border.color: Theme.outlineVariant
            DisplayQuestionHtml {
                id: questionHtml
                objectName: "questionHtml"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 16
                html: page.controller ? page.controller.questionHtml : ""
                imageRule: QuestionImageRule {
                    examContentId: page.controller ? page.controller.questionExamContentId : 0
                    courseSessionId: page.controller ? page.controller.questionPaperId : 0
                }
            }
        }
        Repeater {
            id: optionRepeater
            model: page.controller ? page.controller.options : []
            delegate: AnswerOptionCard {
                required property var modelData
                objectName: "optionCard_" + modelData.letter
                Layout.fillWidth: true
                letter: modelData.letter
                html: modelData.html
                correctLetter: page.controller ? page.controller.correctLetter : ""
                selectedAnswer: page.controller ? page.controller.selectedAnswer : ""
                locked: page.controller ? page.controller.isAnswerLocked : false
                examContentId: page.controller ? page.controller.questionExamContentId : 0
                paperId: page.controller ? page.controller.questionPaperId : 0
                onAnswer: letter => page.controller.submitAnswer(letter)
            }
        }
        Label {
            id: feedbackLabel
            objectName: "feedbackText"
            Layout.fillWidth: true
            Layout.topMargin: 4
            horizontalAlignment: Text.AlignHCenter
            text: page.controller ? page.controller.feedback : ""
            textFormat: Text.PlainText
            font.pixelSize: 18
            font.bold: true
            color: Theme.accent500
            wrapMode: Text.Wrap
            onTextChanged: if (!Theme.reducedMotion) fade.restart()
            NumberAnimation on opacity { id: fade; from: 0; to: 1; duration: 180; running: false }
        }
    }

    // The pause overlay: a dark veil over the body, under the app bar.
    GamePauseOverlay {
        parent: page.contentItem
        visible: page.paused
        title: "Challenge Paused"
        titleObjectName: "pausedTitle"
        quitLabel: "Quit Challenge"
        quitObjectName: "quitChallengeButton"
        onResumeRequested: page.controller.resume()
        onQuitRequested: page.quitFromOverlay()
        onDismissed: {
            page.forceActiveFocus()
            page.restoreFocus()
        }
    }
}
