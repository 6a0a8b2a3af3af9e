import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// An icon and a short text in a rounded light band, on the report's coloured summary.
Rectangle {
    id: pill
    property string iconName
    property string text
    radius: height / 2
    color: "#33FFFFFF"
    implicitHeight: pillRow.implicitHeight + 12
    implicitWidth: pillRow.implicitWidth + 24
    RowLayout {
        id: pillRow
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 24)
        spacing: 6
        MaterialIcon { name: pill.iconName; size: 18; color: "white" }
        Label {
            text: pill.text
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 13
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
    }
}
