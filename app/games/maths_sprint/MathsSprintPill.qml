import QtQuick
import QtQuick.Controls
import BrightPath.Core

// A small figure of the running sprint: an icon and a text in a rounded chip.
Rectangle {
    id: pill
    property string iconName
    property string text
    implicitWidth: row.implicitWidth + 14
    implicitHeight: 36
    radius: height / 2
    color: Theme.dark ? "#2E2E2E" : "#F1F1F4"
    border.width: 1
    border.color: Theme.outlineVariant
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        MaterialIcon {
            name: pill.iconName
            size: 16
            color: App.partner.accent600
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            text: pill.text
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.bold: true
            color: Theme.onSurface
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
