import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// Shown instead of the application when a start-up step fails: what failed, where the error log
// is, and a way out.
Page {
    id: view
    objectName: "startupErrorView"

    required property string step
    required property string detail
    required property string logPath

    Material.theme: Material.Light

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 560)
        spacing: 12

        Label {
            objectName: "startupErrorTitle"
            Layout.fillWidth: true
            text: "The application could not start"
            font.pixelSize: 24
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "startupErrorText"
            Layout.fillWidth: true
            text: "Start-up failed while preparing the " + view.step + ": " + view.detail
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "startupErrorLogPath"
            Layout.fillWidth: true
            text: "Details are in the error log: " + view.logPath
            wrapMode: Text.WrapAnywhere
            color: view.Material.secondaryTextColor
        }
        Button {
            objectName: "startupQuitButton"
            Layout.alignment: Qt.AlignRight
            text: "Quit"
            highlighted: true
            onClicked: Qt.exit(1) // the start failed: the program ends with 1
        }
    }
}
