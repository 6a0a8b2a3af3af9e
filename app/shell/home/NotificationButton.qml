import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import BrightPath.Core
import BrightPath.Shell

// The bell with the number of unread announcements; opens "/notifications-page". No badge while
// the count is below 1.
MouseTrack {
    id: button
    objectName: "notificationButton"
    // The app-wide state; App.appState when left empty.
    property AppState appState: null
    property real size: 44
    readonly property HomeDashboardController controller: HomeShell.homeDashboardController()
    readonly property int count: controller ? controller.notificationCount : 0

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        width: button.size
        height: button.size
        radius: button.size / 2
        color: button.hovered ? Qt.darker((Theme.dark ? "#3a3a3a" : Theme.primary50), 1.05) : (Theme.dark ? "#303030" : Theme.primary50)

        ToolButton {
            id: bell
            objectName: "notificationButtonIcon"
            anchors.fill: parent
            padding: 0
            // In the page's ink, white on the desktop app bar (whose text is white).
            ButtonFocusRing { button: bell; radius: width / 2; border.color: bell.Material.foreground }
            contentItem: MaterialIcon {
                name: "notifications_none"
                size: button.size * 0.55
                color: Theme.primary500
            }
            background: Item {}
            ToolTip.visible: hovered
            ToolTip.text: "Notifications"
            Accessible.name: "Notifications"
            onClicked: Router.push("/notifications-page")
        }
    }
    Rectangle {
        objectName: "notificationBadge"
        visible: button.count >= 1
        x: button.size - width * 0.75
        y: -height * 0.25
        width: Math.max(height, badgeText.implicitWidth + 8)
        height: 18
        radius: 9
        color: Theme.errorContainer
        Label {
            id: badgeText
            objectName: "notificationBadgeText"
            anchors.centerIn: parent
            text: button.count
            textFormat: Text.PlainText
            font.pixelSize: 10
            font.bold: true
            color: Theme.onErrorContainer
        }
    }
}
