import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// The small "Active" pill of the active profile's tile.
Rectangle {
    id: badge
    objectName: "activeUserBadge"
    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 6
    radius: height / 2
    color: Theme.primaryContainer
    Accessible.role: Accessible.StaticText
    Accessible.name: "Currently active profile"

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 4
        MaterialIcon {
            name: "check_circle"
            size: 14
            color: Theme.onPrimaryContainer
        }
        Label {
            text: "Active"
            font.bold: true
            font.pixelSize: 12
            color: Theme.onPrimaryContainer
        }
    }
}
