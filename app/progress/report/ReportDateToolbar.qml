import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Progress

// The report's range: its start and end days, "Generate Report", and the message of a range that
// cannot be used. Two rows below 680 pixels.
ColumnLayout {
    id: toolbar
    required property ProgressReportPageController controller
    objectName: "reportDateToolbar"
    spacing: 10
    readonly property bool narrow: width < 680
    Label {
        objectName: "reportErrorText"
        visible: toolbar.controller.dateError.length > 0
        Layout.fillWidth: true
        text: toolbar.controller.dateError
        color: Theme.error
        wrapMode: Text.Wrap
    }
    GridLayout {
        Layout.fillWidth: true
        columns: toolbar.narrow ? 2 : 3
        columnSpacing: 10
        rowSpacing: 10
        ReportDateButton {
            objectName: "startDateButton"
            Layout.fillWidth: true
            label: "Start"
            dateText: toolbar.controller.startText
            onClicked: toolbar.controller.pickStartDate()
        }
        ReportDateButton {
            objectName: "endDateButton"
            Layout.fillWidth: true
            label: "End"
            dateText: toolbar.controller.endText
            onClicked: toolbar.controller.pickEndDate()
        }
        BrandElevatedButton {
            objectName: "generateReportButton"
            Layout.columnSpan: toolbar.narrow ? 2 : 1
            Layout.fillWidth: toolbar.narrow
            Layout.preferredHeight: 52
            label: "Generate Report"
            iconName: "insights"
            onClicked: toolbar.controller.generate()
        }
    }
}
