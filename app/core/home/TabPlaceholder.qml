import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// Stands in for a home tab whose page is not in the program yet.
Item {
    id: holder
    objectName: "tabPlaceholder"
    property string pageName

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        spacing: 10
        MaterialIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "construction"
            size: 44
            color: Theme.primary
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: holder.pageName
            font.pixelSize: 20
            font.bold: true
            color: Theme.onSurface
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "This page is not available yet."
            color: Theme.onSurfaceVariant
        }
    }
}
