import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// One figure of the streak page: an icon, the value and what it counts.
Rectangle {
    id: stat
    property string iconName
    property string value
    property string label
    Layout.fillWidth: true
    Layout.preferredWidth: 1
    implicitHeight: statColumn.implicitHeight + 28
    radius: 14
    color: Theme.cardColor
    border.width: 1
    border.color: Theme.cardBorder
    Accessible.role: Accessible.StaticText
    Accessible.name: label + " " + value
    Column {
        id: statColumn
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 4
        MaterialIcon { name: stat.iconName; color: Theme.primary500 }
        Label { objectName: "statValue"; text: stat.value; textFormat: Text.PlainText; font.pixelSize: 22; font.weight: Font.Bold; color: Theme.onSurface }
        Label { width: parent.width; text: stat.label; textFormat: Text.PlainText; font.pixelSize: 12; color: Theme.onSurfaceVariant; elide: Text.ElideRight }
    }
}
