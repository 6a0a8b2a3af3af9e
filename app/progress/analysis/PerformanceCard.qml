import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Progress
// Delegates read their model roles and the page's controller by name, and some property types
// (qlonglong, the chart axes) are not described to the linter.
// qmllint disable deferred-property-id

// The card of one subject or topic: icon badge, title, three compact figures, the score bar and
// the band's status. The whole card is one button; its keyboard focus is ringed on its edge.
AbstractButton {
    id: card
    property string title
    property string iconName
    property string openLabel
    property int attempts: 0
    property int correct: 0
    property int questions: 0
    readonly property var figures: PerformanceFormat.card(title, openLabel, attempts, correct, questions)
    readonly property color bandColor: PerformanceFormat.bandColor(figures.band, Theme.dark)
    readonly property bool wrapMetrics: Theme.textScale > 1.4

    hoverEnabled: true
    implicitHeight: column.implicitHeight + 32
    Accessible.role: Accessible.Button
    Accessible.name: figures.spoken

    background: Rectangle {
        radius: 16
        color: card.hovered ? Qt.tint(Theme.cardColor, Theme.dark ? "#14FFFFFF" : "#0A000000") : Theme.cardColor
        border.width: 1
        border.color: Theme.cardBorder
    }

    ButtonFocusRing {
        button: card
        inside: true
        radius: 16
    }

    contentItem: Item {
        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Rectangle {
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    radius: 10
                    color: Theme.dark ? "#2A3A40" : Theme.primary50
                    MaterialIcon {
                        anchors.centerIn: parent
                        name: card.iconName
                        size: 22
                        color: Theme.primary500
                    }
                }
                Label {
                    objectName: "cardTitle"
                    Layout.fillWidth: true
                    text: card.title
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    color: Theme.onSurface
                    elide: Text.ElideRight
                }
                MaterialIcon {
                    name: "chevron_right"
                    color: Theme.onSurfaceVariant
                }
            }

            GridLayout {
                Layout.fillWidth: true
                columns: card.wrapMetrics ? Math.max(1, Math.floor(width / 120)) : 3
                columnSpacing: 8
                rowSpacing: 8
                CompactMetric { objectName: "cardScore"; wraps: card.wrapMetrics; label: "Score"; value: card.figures.scoreText }
                CompactMetric { objectName: "cardCoverage"; wraps: card.wrapMetrics; label: "Coverage"; value: card.figures.coverageText }
                CompactMetric { objectName: "cardAttempted"; wraps: card.wrapMetrics; label: "Attempted"; value: card.figures.attemptedText }
            }

            ScoreBar {
                objectName: "cardBar"
                Layout.fillWidth: true
                Layout.preferredHeight: 8
                value: card.figures.fill
                color: card.bandColor
                label: card.figures.barLabel
                valueText: card.figures.barValue
            }

            RowLayout {
                spacing: 6
                MaterialIcon { name: card.figures.statusIcon; size: 18; color: card.bandColor }
                Label {
                    objectName: "cardStatus"
                    text: card.figures.statusText
                    textFormat: Text.PlainText
                    color: card.bandColor
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
            }
        }
    }

    component CompactMetric: Column {
        property string label
        property string value
        property bool wraps: false
        Layout.fillWidth: !wraps
        Layout.preferredWidth: wraps ? 120 : 1
        spacing: 0
        Label {
            objectName: "compactValue"
            width: parent.width
            text: parent.value
            textFormat: Text.PlainText
            font.pixelSize: 16
            font.weight: Font.Bold
            color: Theme.onSurface
            elide: Text.ElideRight
        }
        Label {
            width: parent.width
            text: parent.label
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Theme.onSurfaceVariant
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
