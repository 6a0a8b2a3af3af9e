import QtQuick
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Progress

// The strongest and weakest subjects and the biggest improvement; three columns from 560 pixels.
ColumnLayout {
    id: highlights
    required property ProgressReportPageController controller
    property color strongColor
    property color weakColor
    objectName: "reportHighlights"
    spacing: 10
    ReportSectionTitle { text: "Highlights" }
    GridLayout {
        Layout.fillWidth: true
        columns: width >= 560 ? 3 : 1
        columnSpacing: 10
        rowSpacing: 10
        ReportHighlightTile {
            objectName: "highlightStrongest"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            title: "Strongest subject"
            value: highlights.controller.strongestSubject
            accent: highlights.strongColor
            iconName: "emoji_events"
        }
        ReportHighlightTile {
            objectName: "highlightWeakest"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            title: "Weakest subject"
            value: highlights.controller.weakestSubject
            accent: highlights.weakColor
            iconName: "warning_amber"
        }
        ReportHighlightTile {
            objectName: "highlightImprovement"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            title: "Biggest improvement"
            value: highlights.controller.biggestImprovement
            accent: Theme.primary500
            iconName: "trending_up"
        }
    }
}
