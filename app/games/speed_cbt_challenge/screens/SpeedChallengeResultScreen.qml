pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Games

// The result of a run: its title and message, eight tiles and the next steps.
GamePage {
    id: page
    objectName: "speedChallengeResultScreen"
    property var routeArgument
    property SpeedChallengeController controller: routeArgument ? routeArgument : null
    readonly property var result: controller && controller.hasResult ? controller.result : null

    title: "Challenge Complete"
    showBackButton: false
    maxWidth: 980
    scroller: body

    function playAgain() {
        page.controller.dispose()
        Router.replace("/speed-challenge-intro")
    }

    Component.onCompleted: if (page.controller) page.controller.attachPage(page)

    GameScrollColumn {
        id: body
        objectName: "resultBody"
        anchors.fill: parent
        spacing: 16

        Rectangle {
            objectName: "resultHeader"
            Layout.fillWidth: true
            implicitHeight: headerColumn.implicitHeight + 40
            radius: 18
            readonly property color tint: Theme.primary500
            color: Qt.tint(Theme.semantic.surface, Qt.rgba(tint.r, tint.g, tint.b, Theme.dark ? 0.2 : 0.08))
            border.width: 1
            border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.3)
            ColumnLayout {
                id: headerColumn
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 20
                spacing: 8
                MaterialIcon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "emoji_events"
                    size: 52
                    color: Theme.accent500
                }
                Label {
                    objectName: "resultTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: page.result ? page.result.title : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 26
                    font.bold: true
                    wrapMode: Text.Wrap
                    color: Theme.onSurface
                }
                Label {
                    objectName: "resultMessage"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: page.result ? page.result.message : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.onSurfaceVariant
                }
            }
        }

        GridLayout {
            id: tiles
            objectName: "resultTiles"
            Layout.fillWidth: true
            readonly property real availableWidth: body.width
            readonly property real ratio: Theme.textScale > 1.4 ? 0.9 : 1.25
            columns: Math.max(1, Math.ceil((availableWidth + columnSpacing) / (220 + columnSpacing)))
            readonly property real tileWidth: Math.floor((availableWidth - (columns - 1) * columnSpacing) / columns)
            columnSpacing: 10
            rowSpacing: 10
            Repeater {
                model: page.result ? [
                    ["Final score", String(page.result.score), Theme.primary500, "stars"],
                    ["Accuracy", Math.round(page.result.accuracy) + "%", "#43A047", "gps_fixed"],
                    ["Correct", page.result.correct + "/" + page.result.totalQuestions, "#00897B", "check_circle"],
                    ["Wrong", String(page.result.wrong), "#E53935", "cancel"],
                    ["Unanswered", String(page.result.unanswered), "#FB8C00", "hourglass_empty"],
                    ["Time used", SpeedChallenge.formatClock(page.result.secondsUsed), "#3F51B5", "timer"],
                    ["Avg/question", page.result.averageSeconds.toFixed(1) + "s", "#8E24AA", "speed"],
                    ["Highest streak", String(page.result.bestStreak), Theme.accent500, "local_fire_department"]
                ] : []
                delegate: ResultStatCard {
                    required property var modelData
                    objectName: "resultTile_" + modelData[0]
                    Layout.preferredWidth: tiles.tileWidth
                    Layout.preferredHeight: Math.max(implicitHeight, tiles.tileWidth / tiles.ratio)
                    label: modelData[0]
                    value: modelData[1]
                    accentColor: modelData[2]
                    iconName: modelData[3]
                }
            }
        }

        GamePrimaryButton {
            objectName: "playAgainButton"
            Layout.fillWidth: true
            Layout.topMargin: 4
            label: "Play Again"
            iconName: "replay"
            onClicked: page.playAgain()
        }
        GameOutlinedButton {
            objectName: "reviewAnswersButton"
            Layout.fillWidth: true
            label: "Review Answers"
            onClicked: Router.push("/speed-challenge-review", page.controller.result)
        }
        GameOutlinedButton {
            objectName: "backToGamesButton"
            Layout.fillWidth: true
            label: "Back to Games"
            onClicked: {
                // Ends the run, then closes pages until the hub is on top (without the hub on the
                // stack, until the first page).
                if (page.controller)
                    page.controller.dispose()
                Router.popUntil("/games")
            }
        }
    }
}
