import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Content

// The set-up band: "Set up <package>", how many subjects are ready (and the percent), how many
// wait to download, and a bar of the ready share.
Rectangle {
    id: header
    objectName: "packageSetupHeader"
    property PackageSetupController controller: null

    implicitHeight: column.implicitHeight + 40
    radius: 16
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Theme.primary700 }
        GradientStop { position: 1; color: Theme.primary500 }
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 20
        spacing: 8

        Label {
            objectName: "setupHeaderTitle"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: header.controller ? header.controller.headerTitle : ""
            textFormat: Text.PlainText
            font.pixelSize: 22
            font.weight: Font.Bold
            color: "white"
        }
        Label {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: "Download the subjects you need now. You can add or update them later."
            color: Qt.rgba(1, 1, 1, 0.9)
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4
            Label {
                objectName: "setupReadyText"
                Layout.fillWidth: true
                text: header.controller ? header.controller.readyText : ""
                textFormat: Text.PlainText
                font.weight: Font.DemiBold
                color: "white"
            }
            Label {
                objectName: "setupPercentText"
                text: header.controller ? header.controller.percentText : ""
                textFormat: Text.PlainText
                font.pixelSize: 18
                font.weight: Font.Bold
                color: "white"
            }
        }
        Label {
            objectName: "setupWaitingText"
            Layout.fillWidth: true
            visible: text.length > 0
            text: header.controller ? header.controller.waitingText : ""
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.9)
        }
        ProgressBar {
            objectName: "setupProgress"
            Layout.fillWidth: true
            from: 0
            to: 1
            value: header.controller ? header.controller.readyFraction : 0
            background: Rectangle {
                implicitHeight: 8
                radius: 4
                color: Qt.rgba(1, 1, 1, 0.25)
            }
            contentItem: Item {
                implicitHeight: 8
                Rectangle {
                    width: parent.width * (header.controller ? header.controller.readyFraction : 0)
                    height: parent.height
                    radius: 4
                    color: "white"
                }
            }
        }
    }
}
