import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Games

// The sheet at the end of a Word Challenge game: won or lost, the streak, statistics, sharing and
// the next word.
WordSheet {
    id: resultSheet
    required property WordGameController controller
    objectName: "wordResultSheet"
    maxWidth: 540
    readonly property bool won: controller.status === "won"
    // "Statistics" was pressed.
    signal statisticsRequested()
    onOpened: resultPlay.forceActiveFocus()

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
              ? "Excellent! You solved it in " + resultSheet.controller.attempts + " "
                + (resultSheet.controller.attempts === 1 ? "attempt" : "attempts") + "."
              : "Good effort. The word was " + resultSheet.controller.revealedAnswer + "."
        textFormat: Text.PlainText
    }
    Label {
        objectName: "wordResultMessage"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: Theme.onSurfaceVariant
        text: resultSheet.controller.isDaily
              ? "Daily streak: " + resultSheet.controller.currentDailyStreak + ". Come back tomorrow for another challenge."
              : "Practice builds vocabulary and pattern recognition."
        textFormat: Text.PlainText
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12
        Button {
            objectName: "wordResultStatistics"
            text: "Statistics"
            icon.name: ""
            Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) clicked() }
            Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) clicked() }
            onClicked: resultSheet.statisticsRequested()
        }
        Button {
            objectName: "wordResultShare"
            text: "Share"
            Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) clicked() }
            Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) clicked() }
            onClicked: resultSheet.controller.share()
        }
    }
    BrandElevatedButton {
        id: resultPlay
        objectName: "wordResultPlay"
        width: parent.width
        iconName: "play_arrow"
        label: resultSheet.controller.isDaily ? "Practice Another Word" : "New Practice Word"
        Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) clicked() }
        Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) clicked() }
        onClicked: {
            resultSheet.close()
            if (resultSheet.controller.isDaily)
                resultSheet.controller.chooseMode("practice")
            else
                resultSheet.controller.newPracticeWord()
        }
    }
}
