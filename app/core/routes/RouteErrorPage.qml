import QtQuick
import QtQuick.Controls

// Shown for a route name that is not in the table or an argument that does not fit the route.
Page {
    id: page
    objectName: "routeErrorPage"
    property string routeName
    property string message

    header: ToolBar {
        background: Rectangle { color: "#8E24AA" }
        Label {
            objectName: "routeErrorTitle"
            anchors.centerIn: parent
            text: "Error Page"
            color: "white"
            font.pixelSize: 20
            font.bold: true
        }
    }
    Label {
        objectName: "routeErrorText"
        anchors.fill: parent
        anchors.margins: 16
        wrapMode: Text.Wrap
        text: "Error displaying page.\n\nRoute: " + page.routeName + "\n" + page.message
        textFormat: Text.PlainText
    }
}
