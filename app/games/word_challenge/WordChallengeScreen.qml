import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import BrightPath.Core
import BrightPath.Games

// The Word Challenge page ("/word-challenge"): the daily puzzle and free practice, played with the
// physical keyboard or the on-screen one. It owns its WordGameController and shows its state:
// loading, unavailable, or the playing view (header, feedback line, board and keyboard).
PlatformLayout {
    id: page
    objectName: "wordChallengeScreen"
    title: "Word Challenge"

    property var routeArgument
    readonly property bool reducedMotion: controller.reducedMotion || Theme.reducedMotion
    readonly property bool playing: !controller.loading && controller.errorText.length === 0 && controller.hasGame
    // Whether the result sheet follows the instructions opened by the start.
    property bool resultAfterInstructions: false

    WordGameController {
        id: controller
        objectName: "wordGameController"
    }
    readonly property WordGameController game: controller
    WordColors {
        id: wordColors
        highContrast: controller.highContrast
    }

    Component.onDestruction: controller.dispose()

    function submit() {
        controller.submit(Theme.reducedMotion)
    }
    function showResultIfDue() {
        if (controller.takeResultToShow())
            resultSheet.open()
    }
    Timer {
        id: focusBack
        interval: 0
        onTriggered: page.restoreFocus()
    }
    // After a dialog or sheet closes, the keys belong to the game again.
    function restoreFocus() {
        if (page.playing && !instructions.visible && !resultSheet.visible && !statisticsSheet.visible
                && !settingsDialog.visible && !DialogService.dialogOpen)
            playingView.forceActiveFocus()
    }
    function openFromAppBar(index) {
        if (index === 0)
            statisticsSheet.open()
        else if (index === 1)
            openInstructions(false)
        else
            settingsDialog.open()
    }
    function openInstructions(fromStart) {
        resultAfterInstructions = fromStart
        instructions.open()
    }

    // Physical keys of the playing view, whatever control in it has the focus: Enter submits,
    // Backspace and Delete remove a letter, a to z type; a held key acts once. Dialogs and sheets
    // keep their own keys.
    Keys.onPressed: (event) => {
        if (!page.playing || event.isAutoRepeat)
            return
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            page.submit()
        } else if (event.key === Qt.Key_Backspace || event.key === Qt.Key_Delete) {
            event.accepted = true
            controller.typeDelete()
        } else {
            const label = event.text.toLowerCase()
            if (label.length === 1 && label >= "a" && label <= "z") {
                event.accepted = true
                controller.typeLetter(label)
            }
        }
    }

    Connections {
        target: controller
        function onInitialized() {
            if (!controller.instructionsSeen)
                page.openInstructions(true)
            else
                page.showResultIfDue()
        }
        function onResultReady() { resultSheet.open() }
        function onAnnouncementChanged() { announcer.count++ }
    }
    Connections {
        target: DialogService
        function onOpenDialogsChanged() { focusBack.restart() }
    }

    // The app bar's buttons, made by the page into the row the app bar shows.
    actions: Component {
        Row {
            id: actionRow
            spacing: 0
            // The app bar sits in this page's frame: the page is up the parent chain.
            Component.onCompleted: {
                let owner = actionRow.parent
                while (owner && owner.objectName !== "wordChallengeScreen")
                    owner = owner.parent
                if (owner)
                    owner.fillAppBar(actionRow)
            }
        }
    }
    Component {
        id: appBarButton
        WordAppBarButton {}
    }
    function fillAppBar(row) {
        const buttons = [
            { objectName: "wordStatisticsButton", tip: "Statistics", iconName: "leaderboard" },
            { objectName: "wordHowToPlayButton", tip: "How to Play", iconName: "help_outline" },
            { objectName: "wordSettingsButton", tip: "Game settings", iconName: "settings" }
        ]
        for (let i = 0; i < buttons.length; ++i) {
            const made = appBarButton.createObject(row, buttons[i])
            made.enabled = Qt.binding(function() { return !controller.loading })
            const index = i
            made.clicked.connect(function() { page.openFromAppBar(index) })
        }
    }

    AsyncStateMessage {
        objectName: "wordLoading"
        anchors.fill: parent
        visible: controller.loading
        type: AsyncStateMessage.Type.Loading
        title: "Preparing today\u2019s word challenge"
    }
    AsyncStateMessage {
        objectName: "wordUnavailable"
        anchors.fill: parent
        visible: !controller.loading && !page.playing
        type: AsyncStateMessage.Type.Error
        title: "Word Challenge is unavailable"
        message: controller.errorText.length > 0 ? controller.errorText : "We could not prepare a word puzzle right now."
        actionLabel: "Try again"
        action: function() { controller.retry() }
    }

    // The screen reader's announcement after an accepted guess (a live item: Qt has no announce
    // call); the count makes a repeated text a new announcement.
    Text {
        id: announcer
        objectName: "wordAnnouncement"
        property int count: 0
        width: 1
        height: 1
        opacity: 0
        text: controller.announcement
        textFormat: Text.PlainText
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text + (count % 2 === 1 ? "" : "\u200B")
    }

    Flickable {
        id: playingView
        objectName: "wordPlayingView"
        anchors.fill: parent
        visible: page.playing
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * column.gapSize
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        focus: true
        onVisibleChanged: if (visible) forceActiveFocus()
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            objectName: "wordPlayingColumn"
            readonly property real gapSize: playingView.height < 700 ? 8 : 16
            width: Math.min(playingView.width, 720)
            x: (playingView.width - width) / 2
            y: gapSize
            spacing: gapSize

            WordHeader {
                id: header
                width: parent.width
                controller: controller
            }

            WordFeedbackLine {
                width: parent.width
                message: controller.feedbackMessage
            }

            WordGameBoard {
                id: board
                anchors.horizontalCenter: parent.horizontalCenter
                // As wide as the column allows, but no wider than lets the keyboard fit below it
                // on a short window (never under 220 px).
                readonly property real heightForBoard: playingView.height - header.height - 44 - keyboardView.implicitHeight - 5 * column.gapSize
                availableWidth: Math.min(column.width, Math.max(220, (heightForBoard - 30) * 5 / 6 + 24))
                controller: controller
                colors: wordColors
                reducedMotion: page.reducedMotion
            }

            WordKeyboard {
                id: keyboardView
                width: parent.width
                controller: controller
                colors: wordColors
                keysEnabled: controller.keyboardEnabled
                onLetterPressed: (letter) => controller.typeLetter(letter)
                onEnterPressed: page.submit()
                onDeletePressed: controller.typeDelete()
            }
        }
    }

    WordGameInstructions {
        id: instructions
        colors: wordColors
        reducedMotion: page.reducedMotion
        onClosed: {
            focusBack.restart()
            controller.instructionsClosed()
            if (page.resultAfterInstructions) {
                page.resultAfterInstructions = false
                page.showResultIfDue()
            }
        }
    }

    WordResultSheet {
        id: resultSheet
        controller: controller
        reducedMotion: page.reducedMotion
        onStatisticsRequested: statisticsSheet.open()
        onClosed: focusBack.restart()
    }

    WordStatisticsSheet {
        id: statisticsSheet
        controller: controller
        reducedMotion: page.reducedMotion
        onClosed: focusBack.restart()
    }

    WordSettingsDialog {
        id: settingsDialog
        controller: controller
        onInstructionsRequested: page.openInstructions(false)
        onClosed: focusBack.restart()
    }
}
