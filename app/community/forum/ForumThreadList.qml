import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Community

// The forum's thread list: the home shell's Forum tab and the body of the forum page. Every
// forum view alive at once shares one ForumStateManager.
Item {
    id: forum
    objectName: "forumThreadList"

    readonly property ForumStateManager manager: lease.manager

    ForumStateLease {
        id: lease
    }

    function startDiscussion() {
        Router.push("/forum-create-thread")
    }

    AsyncStateMessage {
        objectName: "forumLoading"
        anchors.fill: parent
        visible: forum.manager.loading
        type: AsyncStateMessage.Type.Loading
        title: "Loading discussions"
    }
    AsyncStateMessage {
        objectName: "forumError"
        anchors.fill: parent
        visible: !forum.manager.loading && forum.manager.errorText.length > 0
        type: AsyncStateMessage.Type.Error
        title: "Unable to load discussions"
        message: forum.manager.errorText
        actionLabel: "Try again"
        action: function() { forum.manager.retry() }
    }

    ColumnLayout {
        objectName: "forumContent"
        anchors.fill: parent
        anchors.margins: 12
        visible: !forum.manager.loading && forum.manager.errorText.length === 0
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Label {
                Layout.fillWidth: true
                text: "Recent discussions"
                font.pixelSize: 20
                font.bold: true
                elide: Text.ElideRight
                color: Theme.onSurface
            }
            ToolButton {
                objectName: "refreshDiscussions"
                Accessible.name: "Refresh discussions"
                ToolTip.visible: hovered
                ToolTip.text: "Refresh discussions"
                contentItem: MaterialIcon {
                    name: "refresh"
                    color: Theme.onSurfaceVariant
                }
                onClicked: forum.manager.retry()
            }
            BrandElevatedButton {
                objectName: "startDiscussion"
                label: "Start discussion"
                iconName: "add"
                onClicked: forum.startDiscussion()
            }
        }

        EmptyRecords {
            objectName: "forumEmpty"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: forum.manager.threads.count === 0
            title: "No discussions yet"
            message: "Start a discussion and invite other students to join."
            icon: "forum"
            actionLabel: "Create post"
            action: function() { forum.startDiscussion() }
        }

        ListView {
            id: threadList
            objectName: "threadList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: forum.manager.threads.count > 0
            clip: true
            spacing: 10
            model: forum.manager.threads
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            delegate: ThreadItem {
                width: ListView.view.width
                onOpened: (row) => Router.push("/forum-show-threads", forum.manager.threadAt(row))
            }
        }
    }
}
