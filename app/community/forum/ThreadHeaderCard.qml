import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Community

// The header card of a thread: its title (with " by " and the author when it has one), the whole
// content, the reply count and the favourite button.
Rectangle {
    id: header
    objectName: "threadHeaderCard"

    required property ShowThreadController controller

    implicitHeight: column.implicitHeight + 32
    radius: Theme.cardRadius > 0 ? Theme.cardRadius : 12
    color: Theme.cardColor
    border.width: 1
    border.color: Theme.outlineVariant

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: header.width - 32
        spacing: 10

        Label {
            objectName: "threadHeaderTitle"
            Layout.fillWidth: true
            // own-rich-text: the controller escapes the title and the author
            textFormat: Text.StyledText
            text: "<b>" + header.controller.titleHtml + "</b>"
                  + (header.controller.author.length > 0
                     ? " by <font color=\"" + Theme.primary500 + "\">" + header.controller.authorHtml + "</font>"
                     : "")
            font.pixelSize: 20
            wrapMode: Text.Wrap
            color: Theme.onSurface
        }
        Label {
            objectName: "threadHeaderContent"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: header.controller.content
            wrapMode: Text.Wrap
            color: Theme.onSurface
        }
        RowLayout {
            Layout.fillWidth: true
            MaterialIcon {
                name: "chat_bubble_outline"
                size: 18
                color: Theme.onSurfaceVariant
            }
            Label {
                objectName: "threadHeaderPosts"
                textFormat: Text.PlainText
                text: String(header.controller.postsCount)
                color: Theme.onSurfaceVariant
            }
            Item { Layout.fillWidth: true }
            ToolButton {
                objectName: "favouriteButton"
                Accessible.name: "Favourite discussion"
                onClicked: header.controller.favourite()
                contentItem: RowLayout {
                    spacing: 6
                    Item {
                        implicitWidth: 20
                        implicitHeight: 20
                        MaterialIcon {
                            anchors.centerIn: parent
                            visible: !header.controller.favouriteSending
                            name: "favorite"
                            size: 20
                            color: "#E53935"
                        }
                        BusyIndicator {
                            objectName: "favouriteSending"
                            anchors.fill: parent
                            visible: header.controller.favouriteSending
                            running: visible
                        }
                    }
                    Label {
                        objectName: "threadHeaderFavourites"
                        textFormat: Text.PlainText
                        text: String(header.controller.favouritesCount)
                        color: Theme.onSurface
                    }
                }
            }
        }
    }
}
