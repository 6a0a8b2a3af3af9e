import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Progress

// The range next to the periods before it: one row per period with its bar (below the label and
// summary under 430 pixels).
ReportCard {
    id: comparison
    required property ProgressReportPageController controller
    objectName: "reportComparison"
    implicitHeight: comparisonColumn.implicitHeight + 28
    ColumnLayout {
        id: comparisonColumn
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 12
        ReportSectionTitle {
            objectName: "comparisonTitle"
            text: comparison.controller.comparisonTitle
        }
        Repeater {
            model: comparison.controller.periods
            delegate: GridLayout {
                id: periodRow
                required property string label
                required property real fraction
                required property string summary
                objectName: "comparisonRow"
                Layout.fillWidth: true
                readonly property bool oneLine: width >= 430
                columns: oneLine ? 3 : 2
                columnSpacing: 12
                rowSpacing: 4
                Label {
                    objectName: "comparisonLabel"
                    text: periodRow.label
                    textFormat: Text.PlainText
                    color: Theme.onSurface
                    font.weight: Font.DemiBold
                    Layout.preferredWidth: periodRow.oneLine ? 80 : -1
                    Layout.fillWidth: !periodRow.oneLine
                }
                ScoreBar {
                    objectName: "comparisonBar"
                    visible: periodRow.oneLine
                    Layout.fillWidth: true
                    value: periodRow.fraction
                }
                Label {
                    objectName: "comparisonSummary"
                    text: periodRow.summary
                    textFormat: Text.PlainText
                    color: Theme.onSurfaceVariant
                    font.pixelSize: 13
                    Layout.alignment: Qt.AlignRight
                }
                ScoreBar {
                    visible: !periodRow.oneLine
                    Layout.columnSpan: 2
                    Layout.fillWidth: true
                    value: periodRow.fraction
                }
            }
        }
    }
}
