import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Progress

// The readiness panel: the estimate with its bar beside (from 560 wide at a text scale of at most
// 1.4) or above the status, the explanation and three figures. Read out as one label.
Rectangle {
    id: overview
    property string title
    property real accuracy: 0
    property real coverage: 0
    property real attempts: 0
    readonly property var figures: ReadinessFormat.overview(title, accuracy, coverage, attempts)
    readonly property color bandColor: ReadinessFormat.bandColor(figures.band, Theme.dark)
    readonly property bool sideBySide: width - 40 >= 560 && Theme.textScale <= 1.4

    implicitHeight: column.implicitHeight + 40
    radius: 16
    color: Theme.cardColor
    border.width: 1
    border.color: Theme.cardBorder
    Accessible.role: Accessible.Grouping
    Accessible.name: figures.spoken

    Column {
        id: column
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 16

        Label {
            objectName: "overviewTitle"
            text: overview.title
            textFormat: Text.PlainText
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: Theme.onSurface
        }

        GridLayout {
            width: parent.width
            columns: overview.sideBySide ? 2 : 1
            columnSpacing: 24
            rowSpacing: 16

            Column {
                id: scoreBlock
                Layout.preferredWidth: overview.sideBySide ? 190 : parent.width
                Layout.alignment: Qt.AlignTop
                spacing: 6
                Label {
                    objectName: "estimateText"
                    text: overview.figures.estimateText
                    textFormat: Text.PlainText
                    font.pixelSize: 40
                    font.weight: Font.ExtraBold
                    color: overview.bandColor
                }
                Label {
                    text: "Readiness estimate"
                    font.pixelSize: 13
                    color: Theme.onSurfaceVariant
                }
                ScoreBar {
                    objectName: "estimateBar"
                    width: parent.width
                    height: 10
                    value: overview.figures.fill
                    color: overview.bandColor
                    label: "Readiness estimate"
                    valueText: overview.figures.hasData ? overview.figures.estimate + " percent" : "No data"
                }
            }

            Column {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 10
                Row {
                    spacing: 8
                    MaterialIcon { name: "insights"; color: overview.bandColor; anchors.verticalCenter: parent.verticalCenter }
                    Label {
                        objectName: "readinessStatus"
                        text: overview.figures.statusText
                        textFormat: Text.PlainText
                        color: overview.bandColor
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                Label {
                    objectName: "readinessExplanation"
                    width: parent.width
                    text: overview.figures.explanation
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.onSurface
                }
                Flow {
                    width: parent.width
                    spacing: 8
                    Figure { objectName: "accuracyFigure"; value: overview.figures.accuracyText; label: "Accuracy" }
                    Figure { objectName: "coverageFigure"; value: overview.figures.coverageText; label: "Coverage" }
                    Figure { objectName: "targetFigure"; value: overview.figures.targetText; label: "Coverage target" }
                }
            }
        }
    }

    component Figure: Column {
        property string value
        property string label
        width: 120
        Label { objectName: "figureValue"; text: parent.value; textFormat: Text.PlainText; font.pixelSize: 20; font.weight: Font.Bold; color: Theme.onSurface }
        Label { text: parent.label; textFormat: Text.PlainText; font.pixelSize: 12; color: Theme.onSurfaceVariant }
    }
}
