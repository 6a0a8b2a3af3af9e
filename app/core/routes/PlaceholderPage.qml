import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// Stands in for a page that is not in the program yet: its frame, its name and its route.
PlatformLayout {
    id: page
    objectName: "placeholderPage"
    property string routeName
    property string pageName
    property var routeArgument

    title: pageName
    subtitle: routeName
    maxWidth: 760

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: 12

        MaterialIcon {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 48
            name: "construction"
            size: 48
            color: Theme.primary
        }
        Label {
            objectName: "placeholderTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: page.pageName
            textFormat: Text.PlainText
            font.pixelSize: 22
            font.bold: true
            color: Theme.onSurface
        }
        Label {
            objectName: "placeholderText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "This page is not available yet."
            color: Theme.onSurfaceVariant
        }
    }
}
