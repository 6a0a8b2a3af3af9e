import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// A result tile of a timed game: the icon in the tile's colour, the value in large bold type and
// the label under it (at most three lines), on a faint tint of the colour with a light border of
// it. A screen reader reads it as one element: "label: value".
Rectangle {
    id: tile
    property string label
    property string value
    property color accentColor: Theme.primary500
    property string iconName

    implicitWidth: 160
    implicitHeight: content.implicitHeight + 24
    radius: 14
    color: Qt.tint(Theme.semantic.surface, Qt.rgba(accentColor.r, accentColor.g, accentColor.b, Theme.dark ? 0.16 : 0.08))
    border.width: 1
    border.color: Qt.rgba(accentColor.r, accentColor.g, accentColor.b, 0.35)

    Accessible.role: Accessible.StaticText
    Accessible.name: label + ": " + value

    ColumnLayout {
        id: content
        anchors.centerIn: parent
        width: parent.width - 20
        spacing: 4
        MaterialIcon {
            Layout.alignment: Qt.AlignHCenter
            name: tile.iconName
            size: 28
            color: tile.accentColor
            Accessible.ignored: true
        }
        Label {
            objectName: "statValue"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: tile.value
            textFormat: Text.PlainText
            font.pixelSize: 24
            font.bold: true
            color: Theme.onSurface
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        Label {
            objectName: "statLabel"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: tile.label
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            color: Theme.onSurfaceVariant
            Accessible.ignored: true
        }
    }
}
