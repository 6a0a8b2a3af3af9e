import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Progress
// Delegates read their model roles and the page's controller by name, and some property types
// (qlonglong, the chart axes) are not described to the linter.
// qmllint disable property

// One subject's readiness: name and estimate, status, and the accuracy and coverage bars.
Rectangle {
    id: tile
    property string name
    property int attempts: 0
    property int correct: 0
    property int questions: 0
    readonly property var figures: ReadinessFormat.tile(name, attempts, correct, questions)
    readonly property color bandColor: ReadinessFormat.bandColor(figures.band, Theme.dark)

    implicitHeight: column.implicitHeight + 32
    radius: 14
    color: Theme.cardColor
    border.width: 1
    border.color: Theme.cardBorder
    Accessible.role: Accessible.Grouping
    Accessible.name: figures.spoken

    Column {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 10

        RowLayout {
            width: parent.width
            Label {
                objectName: "tileName"
                Layout.fillWidth: true
                text: tile.name
                textFormat: Text.PlainText
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: Theme.onSurface
                elide: Text.ElideRight
            }
            Label {
                objectName: "tileEstimate"
                text: tile.figures.estimateText
                textFormat: Text.PlainText
                font.pixelSize: 20
                font.weight: Font.Bold
                color: tile.bandColor
            }
        }
        Row {
            spacing: 6
            MaterialIcon { name: tile.figures.statusIcon; size: 18; color: tile.bandColor; anchors.verticalCenter: parent.verticalCenter }
            Label {
                objectName: "tileStatus"
                text: tile.figures.statusText
                textFormat: Text.PlainText
                color: tile.bandColor
                font.pixelSize: 13
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        LabelledBar {
            objectName: "accuracyBar"
            label: "Accuracy"
            valueText: tile.figures.accuracyText
            fill: tile.figures.accuracyFill
            tint: tile.bandColor
        }
        LabelledBar {
            objectName: "coverageBar"
            label: "Coverage"
            valueText: tile.figures.coverageText
            fill: tile.figures.coverageFill
            tint: Theme.primary
        }
    }

    component LabelledBar: Column {
        id: labelled
        property string label
        property string valueText
        property real fill
        property color tint
        width: parent ? parent.width : 0
        spacing: 4
        RowLayout {
            width: parent.width
            Label { Layout.fillWidth: true; text: labelled.label; textFormat: Text.PlainText; font.pixelSize: 12; color: Theme.onSurfaceVariant }
            Label { objectName: "barValue"; text: labelled.valueText; textFormat: Text.PlainText; font.pixelSize: 12; color: Theme.onSurface }
        }
        ScoreBar {
            width: parent.width
            height: 8
            value: parent.fill
            color: parent.tint
            label: parent.label
            valueText: parent.valueText
        }
    }
}
