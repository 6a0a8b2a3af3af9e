import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// Shown instead of the application when a start-up step fails: what failed, where the error log
// is, and a way out. Its route argument holds the step, the failure's detail and the log's path
// (the route "/startup-error-page", or the root view before any route).
Page {
    id: view
    objectName: "startupErrorView"

    property var routeArgument
    readonly property string step: view.routeArgument ? view.routeArgument.step : ""
    readonly property string detail: view.routeArgument ? view.routeArgument.detail : ""
    readonly property string logPath: view.routeArgument ? view.routeArgument.logPath : ""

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
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "startupErrorLogPath"
            Layout.fillWidth: true
            text: "Details are in the error log: " + view.logPath
            textFormat: Text.PlainText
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
