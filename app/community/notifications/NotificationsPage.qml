import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Community

// "/notifications-page": the operator's announcements, fetched anew on every load; nothing is
// stored or marked as read.
PlatformLayout {
    id: page
    objectName: "notificationsPage"

    property string routeName
    property string pageName
    readonly property alias controller: pageState

    title: "Notifications"
    subtitle: "Account updates, reminders and important messages"
    maxWidth: 760
    actions: refreshAction

    NotificationsController {
        id: pageState
        objectName: "notificationsController"
    }

    Component {
        id: refreshAction
        ToolButton {
            id: refresh
            objectName: "refreshNotifications"
            Accessible.name: "Refresh notifications"
            ToolTip.visible: hovered
            ToolTip.text: "Refresh notifications"
            contentItem: MaterialIcon {
                name: "refresh"
                color: "white"
            }
            // Connected once made: the action bar builds this button from the component.
            Component.onCompleted: {
                const controller = page.controller
                refresh.clicked.connect(() => controller.retry())
            }
        }
    }

    AsyncStateMessage {
        objectName: "notificationsLoading"
        anchors.fill: parent
        visible: pageState.loading
        type: AsyncStateMessage.Type.Loading
        title: "Loading notifications"
    }
    AsyncStateMessage {
        objectName: "notificationsError"
        anchors.fill: parent
        visible: !pageState.loading && pageState.errorText.length > 0
        type: AsyncStateMessage.Type.Error
        title: "Unable to load notifications"
        message: pageState.errorText
        actionLabel: "Try again"
        action: function() { pageState.retry() }
    }
    AsyncStateMessage {
        objectName: "notificationsEmpty"
        anchors.fill: parent
        visible: !pageState.loading && pageState.errorText.length === 0 && pageState.notifications.count === 0
        type: AsyncStateMessage.Type.Empty
        title: "No notifications yet"
        message: "Updates and important account messages will appear here."
    }

    ListView {
        id: list
        objectName: "notificationsList"
        anchors.fill: parent
        visible: !pageState.loading && pageState.errorText.length === 0 && pageState.notifications.count > 0
        clip: true
        model: pageState.notifications
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        delegate: NotificationItem {
            width: ListView.view.width
            divider: index < ListView.view.count - 1
            onButtonClicked: (row, button) => page.controller.runAction(row, button)
        }
    }
}
