import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Games

// The Word Challenge's statistics: games played, wins, streaks, the guess distribution and the
// practice games, as they are when the sheet opens.
WordSheet {
    id: statisticsSheet
    required property WordGameController controller
    objectName: "wordStatisticsSheet"
    maxWidth: 560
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
                Label { text: stat.modelData.value; textFormat: Text.PlainText; font.pixelSize: 26; font.bold: true; anchors.horizontalCenter: parent.horizontalCenter; Accessible.ignored: true }
                Label { text: stat.modelData.label; textFormat: Text.PlainText; color: Theme.onSurfaceVariant; anchors.horizontalCenter: parent.horizontalCenter; Accessible.ignored: true }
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
            Label { id: attemptsLabel; text: line.index + 1; textFormat: Text.PlainText; width: 16; anchors.verticalCenter: parent.verticalCenter }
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
                        textFormat: Text.PlainText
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
        textFormat: Text.PlainText
    }
}
