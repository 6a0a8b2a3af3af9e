import QtQuick
import QtQuick.Controls
import BrightPath.Core

// One figure of the overview panel: the value over its label, 132 wide.
Column {
    id: metric
    property string label
    property string value
    width: 132
    spacing: 2
    Accessible.role: Accessible.StaticText
    Accessible.name: label + " " + value

    Label {
        objectName: "metricValue"
        width: parent.width
        text: metric.value
        textFormat: Text.PlainText
        font.pixelSize: 22
        font.weight: Font.Bold
        color: Theme.onSurface
        elide: Text.ElideRight
    }
    Label {
        objectName: "metricLabel"
        width: parent.width
        text: metric.label
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Theme.onSurfaceVariant
        wrapMode: Text.Wrap
    }
}
