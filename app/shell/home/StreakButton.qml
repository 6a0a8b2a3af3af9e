import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import BrightPath.Core
import BrightPath.Shell

// The current run of study days with a lightning icon, dimmed while it is 0; opens "/streak".
AbstractButton {
    id: button
    objectName: "streakButton"
    readonly property HomeDashboardController controller: HomeShell.homeDashboardController()
    readonly property int count: controller ? controller.streakCount : 0
    readonly property string accessibleLabel: "Open streak details. Current streak: " + count + " days"

    implicitWidth: 35
    implicitHeight: 35
    padding: 0
    hoverEnabled: true
    ToolTip.visible: hovered
    ToolTip.text: "View your streak"
    Accessible.role: Accessible.Button
    Accessible.name: accessibleLabel
    // In the page's ink, white on the desktop app bar (whose text is white).
    ButtonFocusRing { button: button; radius: width / 2; border.color: button.Material.foreground }
    onClicked: Router.push("/streak")

    background: Rectangle {
        radius: width / 2
        color: button.hovered ? Qt.darker((Theme.dark ? "#3a3a3a" : Theme.primary50), 1.05) : (Theme.dark ? "#303030" : Theme.primary50)
    }
    contentItem: Item {
        Row {
            objectName: "streakContent"
            anchors.centerIn: parent
            spacing: 0
            opacity: button.count === 0 ? 0.65 : 1
            Label {
                objectName: "streakCount"
                anchors.verticalCenter: parent.verticalCenter
                text: button.count
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.bold: true
                color: Theme.primary500
            }
            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "bolt"
                size: 16
                color: Theme.accent500
            }
        }
    }
}
