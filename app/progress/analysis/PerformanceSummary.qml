import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Progress

// The overview panel of one tally: title, subtitle, four figures and the score bar in the band's
// colour. Read out as one label.
Rectangle {
    id: summary
    property string title
    property string subtitle
    property int attempts: 0
    property int correct: 0
    property int questions: 0
    readonly property var figures: PerformanceFormat.summary(title, attempts, correct, questions)
    readonly property color bandColor: PerformanceFormat.bandColor(figures.band, Theme.dark)

    implicitHeight: column.implicitHeight + 40
    radius: 16
    color: Theme.cardColor
    border.width: 1
    border.color: Theme.cardBorder
    Accessible.role: Accessible.Grouping
    Accessible.name: figures.spoken

    ColumnLayout {
        id: column
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 12

        Label {
            objectName: "summaryTitle"
            Layout.fillWidth: true
            text: summary.title
            textFormat: Text.PlainText
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: Theme.onSurface
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "summarySubtitle"
            Layout.fillWidth: true
            text: summary.subtitle
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: Theme.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        Flow {
            Layout.fillWidth: true
            spacing: 12
            PerformanceMetric { objectName: "summaryScore"; label: "Overall score"; value: summary.figures.scoreText }
            PerformanceMetric { objectName: "summaryCoverage"; label: "Coverage"; value: summary.figures.coverageText }
            PerformanceMetric { objectName: "summaryAttempted"; label: "Questions attempted"; value: summary.figures.attemptsText }
            PerformanceMetric { objectName: "summaryCorrect"; label: "Correct answers"; value: summary.figures.correctText }
        }
        ScoreBar {
            objectName: "summaryBar"
            Layout.fillWidth: true
            Layout.preferredHeight: 10
            value: summary.figures.fill
            color: summary.bandColor
            label: summary.figures.barLabel
            valueText: summary.figures.barValue
        }
    }
}
