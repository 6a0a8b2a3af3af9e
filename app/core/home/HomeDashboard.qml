import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// The home dashboard: the learner's figures at a glance (unread announcements, study streak and
// the preferred subjects of the active package). The page makes its controller and hands it the
// app-wide state; the controller loads everything once the page is complete.
Page {
    id: page
    objectName: "homeDashboard"
    // The app-wide state; the controller takes App.appState when it is left empty.
    property AppState appState: null
    readonly property alias controller: dashboard

    HomeDashboardController {
        id: dashboard
        objectName: "homeDashboardController"
        appState: page.appState
    }

    background: Rectangle {
        color: Theme.semantic.background
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 24

            RowLayout {
                objectName: "dashboardStreak"
                spacing: 6
                MaterialIcon {
                    name: "local_fire_department"
                    size: 24
                    color: Theme.primary
                }
                Label {
                    objectName: "dashboardStreakCount"
                    text: dashboard.streakCount
                    textFormat: Text.PlainText
                    font.pixelSize: 18
                    font.bold: true
                    color: Theme.onSurface
                }
            }
            RowLayout {
                objectName: "dashboardNotifications"
                spacing: 6
                MaterialIcon {
                    name: "notifications"
                    size: 24
                    color: Theme.primary
                }
                Label {
                    objectName: "dashboardNotificationCount"
                    text: dashboard.notificationCount
                    textFormat: Text.PlainText
                    font.pixelSize: 18
                    font.bold: true
                    color: Theme.onSurface
                }
            }
            Item {
                Layout.fillWidth: true
            }
            BusyIndicator {
                objectName: "dashboardLoading"
                running: dashboard.loading
                visible: running
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
            }
        }

        // The failure of the last load, with the way to load again.
        ColumnLayout {
            objectName: "dashboardError"
            visible: dashboard.errorText.length > 0
            Layout.fillWidth: true
            spacing: 8

            Label {
                objectName: "dashboardErrorText"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: dashboard.errorText
                textFormat: Text.PlainText
                color: Theme.semantic.danger
            }
            Button {
                objectName: "dashboardRetryButton"
                text: "Try again"
                onClicked: dashboard.retry()
            }
        }

        Label {
            Layout.fillWidth: true
            text: "My learning setup"
            font.pixelSize: 18
            font.bold: true
            color: Theme.onSurface
        }
        UserSubjects {
            objectName: "dashboardSubjects"
            Layout.fillWidth: true
            visible: dashboard.userSubjects.loaded
            model: dashboard.userSubjects
            editable: false
        }
    }
}
