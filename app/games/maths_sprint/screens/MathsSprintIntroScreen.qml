pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Games

// Maths Sprint's first page: choose a category, a difficulty and a mode, then start. The page
// makes the run's controller and disposes it when it goes away before the run started.
GamePage {
    id: page
    objectName: "mathsSprintIntroScreen"
    readonly property MathsSprintController controller: MathsSprint.newController(page)

    title: "Maths Sprint"
    maxWidth: 980
    scroller: body

    actionName: "howToPlay"
    actionIcon: "help_outline"
    actionTip: "How to Play"
    onGameAction: page.showHowToPlay()

    function showHowToPlay() {
        MessageService.showDialog({
            title: "How to Play",
            message: "1. Choose a maths category.\n"
                     + "2. Select your difficulty.\n"
                     + "3. Pick a sprint mode.\n"
                     + "4. Solve each question before time runs out.\n"
                     + "5. Fast correct answers and streaks give bonus points.\n"
                     + "6. Review your mistakes after the sprint.",
            continueLabel: "Got it"
        })
    }

    function startSprint() {
        page.controller.prepareSprint()
        GameNavigation.replaceWith(Qt.resolvedUrl("MathsSprintCountdownScreen.qml"), { controller: page.controller },
                                   "/maths-sprint-countdown")
    }

    Component.onDestruction: {
        if (page.controller && page.controller.status === MathsSprintController.Setup)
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
            readonly property color tint: App.partner.accent600
            color: Qt.rgba(tint.r, tint.g, tint.b, Theme.dark ? 0.2 : 0.1)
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
                    color: App.partner.accent600
                    MaterialIcon { anchors.centerIn: parent; name: "flash_on"; size: 32; color: "white" }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Label {
                        Layout.fillWidth: true
                        text: "Train your brain to calculate faster."
                        font.pixelSize: 20
                        font.bold: true
                        wrapMode: Text.Wrap
                        color: Theme.onSurface
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "Maths Sprint helps you calculate faster under pressure. Choose a category, pick your difficulty, and race against the clock."
                        wrapMode: Text.Wrap
                        color: Theme.onSurfaceVariant
                    }
                }
            }
        }

        Label {
            Layout.topMargin: 6
            text: "Choose category"
            font.pixelSize: 18
            font.bold: true
            color: Theme.onSurface
        }
        GridLayout {
            id: grid
            objectName: "categoryGrid"
            readonly property real availableWidth: body.width
            readonly property real ratio: columns === 1 ? 3.2 : 2.2
            readonly property real cellWidth: Math.floor((availableWidth - (columns - 1) * columnSpacing) / columns)
            Layout.fillWidth: true
            columns: availableWidth < 520 ? 1 : (availableWidth < 820 ? 2 : 3)
            columnSpacing: 12
            rowSpacing: 12
            Repeater {
                model: MathsSprint.categories
                delegate: MathsSprintCategoryCard {
                    required property var modelData
                    objectName: "categoryCard_" + modelData.id
                    Layout.fillWidth: true
                    Layout.preferredWidth: grid.cellWidth
                    Layout.preferredHeight: Math.max(implicitHeight, grid.cellWidth / grid.ratio)
                    category: modelData
                    selected: page.controller.categoryId === modelData.id
                    onClicked: page.controller.selectCategory(modelData.id)
                }
            }
        }

        Label {
            Layout.topMargin: 6
            text: "Difficulty"
            font.pixelSize: 18
            font.bold: true
            color: Theme.onSurface
        }
        Flow {
            Layout.fillWidth: true
            spacing: 10
            Repeater {
                model: MathsSprint.difficulties
                delegate: MathsSprintDifficultyChip {
                    required property var modelData
                    objectName: "difficultyChip_" + modelData.id
                    difficulty: modelData
                    selected: page.controller.difficultyId === modelData.id
                    onClicked: page.controller.selectDifficulty(modelData.id)
                }
            }
        }

        Label {
            Layout.topMargin: 6
            text: "Challenge mode"
            font.pixelSize: 18
            font.bold: true
            color: Theme.onSurface
        }
        Repeater {
            model: MathsSprint.modes
            delegate: MathsSprintModeCard {
                required property var modelData
                objectName: "modeCard_" + modelData.id
                Layout.fillWidth: true
                mode: modelData
                selected: page.controller.modeId === modelData.id
                onClicked: page.controller.selectMode(modelData.id)
            }
        }

        GamePrimaryButton {
            objectName: "startSprintButton"
            Layout.fillWidth: true
            Layout.topMargin: 8
            label: "Start Sprint"
            iconName: "play_arrow"
            onClicked: page.startSprint()
        }
    }
}
