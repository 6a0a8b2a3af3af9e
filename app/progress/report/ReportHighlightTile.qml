import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// One highlight of the report: an icon and a title in the accent colour over its value.
ReportCard {
    id: tile
    property string title
    property string value
    property color accent
    property string iconName
    implicitHeight: tileColumn.implicitHeight + 28
    ColumnLayout {
        id: tileColumn
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 6
        // The icon sits in the title's left padding at its first line, placed by anchors: in
        // a row layout beside the wrapping title it was left below the row, over the value.
        Label {
            objectName: "highlightTitle"
            Layout.fillWidth: true
            leftPadding: 24
            text: tile.title
            textFormat: Text.PlainText
            color: tile.accent
            font.pixelSize: 13
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            MaterialIcon {
                objectName: "highlightIcon"
                anchors.left: parent.left
                anchors.top: parent.top
                size: 18
                name: tile.iconName
                color: tile.accent
            }
        }
        Label {
            objectName: "highlightValue"
            Layout.fillWidth: true
            text: tile.value
            textFormat: Text.PlainText
            color: Theme.onSurface
            font.pixelSize: 15
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
    }
}
