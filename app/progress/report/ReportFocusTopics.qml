import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Progress

// The topics to work on next week, one chip each.
ColumnLayout {
    id: focus
    required property ProgressReportPageController controller
    objectName: "reportFocusTopics"
    spacing: 10
    ReportSectionTitle { text: "Focus next week" }
    Flow {
        Layout.fillWidth: true
        spacing: 8
        Repeater {
            model: focus.controller.topicsToFocus
            delegate: Rectangle {
                id: chip
                required property string modelData
                objectName: "focusChip"
                radius: 16
                color: Theme.dark ? "#2E3A3A" : Theme.primary50
                border.width: 1
                border.color: Theme.outlineVariant
                width: Math.min(chipLabel.implicitWidth + 28, parent ? parent.width : 300)
                height: chipLabel.implicitHeight + 14
                Label {
                    id: chipLabel
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 28
                    text: chip.modelData
                    textFormat: Text.PlainText
                    color: Theme.onSurface
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
