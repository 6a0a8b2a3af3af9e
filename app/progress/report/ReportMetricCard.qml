import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// One figure of the report: its title, its value and, when given, its movement against the days
// before ("-..." in the falling colour, anything else in the rising one).
ReportCard {
    id: metric
    property color upColor: Theme.semantic.success.a > 0 ? Theme.semantic.success : "#2E7D32"
    property color downColor: Theme.dark ? "#FF8A65" : "#E64A19"
    property string title
    property string value
    property string note
    implicitHeight: metricColumn.implicitHeight + 28
    ColumnLayout {
        id: metricColumn
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 4
        Label { text: metric.title; textFormat: Text.PlainText; color: Theme.onSurfaceVariant; font.pixelSize: 13 }
        Label {
            text: metric.value
            textFormat: Text.PlainText
            color: Theme.onSurface
            font.pixelSize: 24
            font.weight: Font.Bold
            Layout.fillWidth: true
            elide: Text.ElideRight
        }
        Label {
            visible: metric.note.length > 0
            text: metric.note
            textFormat: Text.PlainText
            color: metric.note.charAt(0) === "-" ? metric.downColor : metric.upColor
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }
}
