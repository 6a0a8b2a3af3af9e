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
    function confirm(title, message, action) {
        DialogService.open("qrc:/BrightPath/Core/dialogs/ConfirmDialog.qml",
                           { title: title, message: message, continueLabel: "Confirm", cancelLabel: "Cancel",
                             continueAction: action })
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
    // Backspace and Delete remove a letter, a to z type. Dialogs and sheets keep their own keys.
    Keys.onPressed: (event) => {
        if (!page.playing)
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

            // Header: titles, mode switch and streak chip on one line from 430 px; below that the
            // switch goes under the titles.
            Item {
                id: header
                objectName: "wordHeader"
                readonly property bool wide: width >= 430
                width: parent.width
                height: wide ? Math.max(titles.implicitHeight, modeSwitch.implicitHeight) : titles.implicitHeight + 8 + modeSwitch.implicitHeight

                Column {
                    id: titles
                    anchors.left: parent.left
                    anchors.right: header.wide ? modeSwitch.left : chip.left
                    anchors.rightMargin: 8
                    y: header.wide ? (header.height - implicitHeight) / 2 : 0
                    Label {
                        objectName: "wordHeaderTitle"
                        text: controller.isDaily ? "Daily Challenge" : "Practice Mode"
                        font.pixelSize: 20
                        font.bold: true
                        elide: Text.ElideRight
                        width: parent.width
                    }
                    Label {
                        objectName: "wordHeaderSubtitle"
                        text: controller.isDaily ? "Puzzle #" + controller.puzzleNumber : "Unlimited vocabulary practice"
                        color: Theme.onSurfaceVariant
                        elide: Text.ElideRight
                        width: parent.width
                    }
                }
                Row {
                    id: modeSwitch
                    objectName: "wordModeSwitch"
                    spacing: 0
                    anchors.right: header.wide ? chip.left : undefined
                    anchors.rightMargin: 8
                    x: header.wide ? undefined : 0
                    y: header.wide ? (header.height - height) / 2 : titles.implicitHeight + 8
                    WordModeButton {
                        objectName: "wordMode_daily"
                        tip: "Daily Challenge"
                        iconName: "today"
                        selected: controller.isDaily
                        enabled: !controller.isSubmitting
                        onClicked: if (!selected) controller.chooseMode("daily")
                    }
                    WordModeButton {
                        objectName: "wordMode_practice"
                        tip: "Practice Mode"
                        iconName: "fitness_center"
                        selected: !controller.isDaily
                        enabled: !controller.isSubmitting
                        onClicked: if (!selected) controller.chooseMode("practice")
                    }
                }
                Rectangle {
                    id: chip
                    objectName: "wordStreakChip"
                    anchors.right: parent.right
                    y: header.wide ? (header.height - height) / 2 : (titles.implicitHeight - height) / 2
                    width: chipRow.implicitWidth + 20
                    height: 32
                    radius: 16
                    color: Theme.chipSelected
                    border.color: Theme.outlineVariant
                    Accessible.role: Accessible.StaticText
                    Accessible.name: "Current daily streak: " + controller.currentDailyStreak
                    HoverHandler { id: chipHover }
                    ToolTip.visible: chipHover.hovered
                    ToolTip.text: "Current daily streak"
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 4
                        MaterialIcon { name: "local_fire_department"; color: "#E65100"; size: 18 }
                        Label { text: controller.currentDailyStreak; font.bold: true; anchors.verticalCenter: parent.verticalCenter }
                    }
                }
            }

            // Feedback line: keeps its height when empty so that the board stays in place.
            Item {
                width: parent.width
                height: 44
                Rectangle {
                    id: feedbackBox
                    objectName: "wordFeedback"
                    property string shown: controller.feedbackMessage
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(parent.width, feedbackText.implicitWidth + 32)
                    height: parent.height
                    radius: 10
                    color: "transparent"
                    border.color: Theme.outline
                    opacity: shown.length > 0 ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: Theme.accessible(180) } }
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: feedbackText.text
                    Label {
                        id: feedbackText
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, feedbackBox.parent.width - 32)
                        text: feedbackBox.shown
                        font.bold: true
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                    }
                }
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

    WordSheet {
        id: resultSheet
        objectName: "wordResultSheet"
        maxWidth: 540
        reducedMotion: page.reducedMotion
        readonly property bool won: controller.status === "won"
        onOpened: resultPlay.forceActiveFocus()
        onClosed: focusBack.restart()

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            radius: 32
            color: resultSheet.won ? "#168A55" : "#607D8B"
            MaterialIcon {
                anchors.centerIn: parent
                name: resultSheet.won ? "emoji_events" : "school"
                color: "white"
                size: 34
            }
        }
        Label {
            objectName: "wordResultTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: 18
            font.bold: true
            text: resultSheet.won
                  ? "Excellent! You solved it in " + controller.attempts + " " + (controller.attempts === 1 ? "attempt" : "attempts") + "."
                  : "Good effort. The word was " + controller.revealedAnswer + "."
        }
        Label {
            objectName: "wordResultMessage"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Theme.onSurfaceVariant
            text: controller.isDaily
                  ? "Daily streak: " + controller.currentDailyStreak + ". Come back tomorrow for another challenge."
                  : "Practice builds vocabulary and pattern recognition."
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            Button {
                objectName: "wordResultStatistics"
                text: "Statistics"
                icon.name: ""
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: statisticsSheet.open()
            }
            Button {
                objectName: "wordResultShare"
                text: "Share"
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: controller.share()
            }
        }
        BrandElevatedButton {
            id: resultPlay
            objectName: "wordResultPlay"
            width: parent.width
            iconName: "play_arrow"
            label: controller.isDaily ? "Practice Another Word" : "New Practice Word"
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: {
                resultSheet.close()
                if (controller.isDaily)
                    controller.chooseMode("practice")
                else
                    controller.newPracticeWord()
            }
        }
    }

    WordSheet {
        id: statisticsSheet
        objectName: "wordStatisticsSheet"
        maxWidth: 560
        reducedMotion: page.reducedMotion
        // The statistics as they are when the sheet opens.
        property var shown: ({ played: 0, wins: 0, streak: 0, best: 0, distribution: [0, 0, 0, 0, 0, 0], practice: 0 })
        onAboutToShow: shown = {
            played: controller.gamesPlayed, wins: controller.winPercentage, streak: controller.currentDailyStreak,
            best: controller.maximumDailyStreak, distribution: controller.guessDistribution, practice: controller.practiceGamesPlayed
        }
        readonly property int largest: Math.max(1, Math.max.apply(null, shown.distribution))
        // Each line's count and bar length: the count over the largest, from 8 % to all of it.
        readonly property var bars: shown.distribution.map(function(count) {
            return { count: count || 0, fraction: Math.min(1, Math.max(0.08, (count || 0) / largest)) }
        })
        onClosed: focusBack.restart()

        Label {
            text: "Your Statistics"
            font.pixelSize: 20
            font.bold: true
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Repeater {
                model: [
                    { label: "Played", value: String(statisticsSheet.shown.played) },
                    { label: "Wins", value: statisticsSheet.shown.wins + "%" },
                    { label: "Streak", value: String(statisticsSheet.shown.streak) },
                    { label: "Best", value: String(statisticsSheet.shown.best) }
                ]
                delegate: Column {
                    id: stat
                    required property var modelData
                    objectName: "wordStat_" + modelData.label
                    width: 90
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.label + ": " + modelData.value
                    Label { text: stat.modelData.value; font.pixelSize: 26; font.bold: true; anchors.horizontalCenter: parent.horizontalCenter; Accessible.ignored: true }
                    Label { text: stat.modelData.label; color: Theme.onSurfaceVariant; anchors.horizontalCenter: parent.horizontalCenter; Accessible.ignored: true }
                }
            }
        }
        Label {
            text: "Guess distribution"
            font.bold: true
        }
        Repeater {
            model: statisticsSheet.bars
            delegate: Row {
                id: line
                required property int index
                required property var modelData
                readonly property int count: modelData.count
                width: parent.width
                spacing: 8
                Label { id: attemptsLabel; text: line.index + 1; width: 16; anchors.verticalCenter: parent.verticalCenter }
                Item {
                    id: barSpace
                    width: line.width - attemptsLabel.width - line.spacing
                    height: 24
                    Rectangle {
                        objectName: "wordDistributionBar_" + (line.index + 1)
                        width: barSpace.width * line.modelData.fraction
                        height: parent.height
                        radius: 4
                        color: "#168A55"
                        Label {
                            anchors.right: parent.right
                            anchors.rightMargin: 6
                            anchors.verticalCenter: parent.verticalCenter
                            text: line.count
                            color: "white"
                            font.bold: true
                        }
                    }
                }
            }
        }
        Label {
            objectName: "wordPracticeCount"
            text: "Practice games: " + statisticsSheet.shown.practice
        }
    }

    Dialog {
        id: settingsDialog
        objectName: "wordSettingsDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        focus: true
        Material.theme: Theme.dark ? Material.Dark : Material.Light
        Material.accent: Theme.primary
        Material.background: Theme.dialogBackground
        Material.foreground: Theme.onSurface
        title: "Game Settings"
        width: Math.min(parent ? parent.width - 32 : 460, 460)
        background: Rectangle { radius: 20; color: Theme.dialogBackground }
        // The settings as they were when the dialog opened, changed by its switches.
        property bool haptics: true
        property bool contrast: false
        property bool motion: false
        onAboutToShow: {
            haptics = controller.hapticsEnabled
            contrast = controller.highContrast
            motion = controller.reducedMotion
        }
        onOpened: hapticsSwitch.forceActiveFocus()
        onClosed: focusBack.restart()

        Column {
            width: settingsDialog.availableWidth
            spacing: 0
            Switch {
                id: hapticsSwitch
                objectName: "wordSettingHaptics"
                width: parent.width
                text: "Haptic feedback"
                checked: settingsDialog.haptics
                onToggled: { settingsDialog.haptics = checked; controller.setHapticsEnabled(checked) }
            }
            Switch {
                objectName: "wordSettingContrast"
                width: parent.width
                text: "High contrast"
                checked: settingsDialog.contrast
                onToggled: { settingsDialog.contrast = checked; controller.setHighContrast(checked) }
            }
            Switch {
                objectName: "wordSettingMotion"
                width: parent.width
                text: "Reduce animation"
                checked: settingsDialog.motion
                onToggled: { settingsDialog.motion = checked; controller.setReducedMotion(checked) }
            }
            ItemDelegate {
                objectName: "wordSettingInstructions"
                width: parent.width
                text: "Instructions"
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: { settingsDialog.close(); page.openInstructions(false) }
            }
            ItemDelegate {
                objectName: "wordSettingResetPractice"
                width: parent.width
                visible: !controller.isDaily
                height: visible ? implicitHeight : 0
                text: "Reset practice puzzle"
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: {
                    settingsDialog.close()
                    page.confirm("Reset practice puzzle?", "Your current practice progress will be removed.",
                                 function() { controller.resetPracticeNow() })
                }
            }
            ItemDelegate {
                objectName: "wordSettingClearStatistics"
                width: parent.width
                text: "Clear statistics"
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: {
                    settingsDialog.close()
                    page.confirm("Clear local statistics?",
                                 "This removes your Word Challenge statistics on this device. Daily puzzle progress is kept.",
                                 function() { controller.clearStatisticsNow() })
                }
            }
        }
        footer: Item {
            implicitHeight: settingsClose.implicitHeight + 16
            Button {
                id: settingsClose
                objectName: "wordSettingsClose"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.top: parent.top
                text: "Close"
                flat: true
                Keys.onReturnPressed: settingsClose.clicked()
                Keys.onEnterPressed: settingsClose.clicked()
                onClicked: settingsDialog.close()
            }
        }
    }
}
