import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// The card of one thread in the forum list; tapping it opens the thread.
ItemDelegate {
    id: card

    required property int index
    required property string title
    required property string content
    required property string author
    required property int favouritesCount
    required property string replies

    signal opened(int row)

    objectName: "threadItem_" + index
    padding: 16
    Accessible.role: Accessible.Button
    Accessible.name: "Open discussion: " + title
    // A delegate takes no focus by itself: this one is a control the keys reach.
    focusPolicy: Qt.StrongFocus
    ButtonFocusRing { button: card; inside: true; radius: Theme.cardRadius > 0 ? Theme.cardRadius : 12 }
    onClicked: card.opened(card.index)

    background: Rectangle {
        radius: Theme.cardRadius > 0 ? Theme.cardRadius : 12
        color: card.hovered ? Theme.surfaceContainerLow : Theme.cardColor
        border.width: 1
        border.color: Theme.outlineVariant
    }

    contentItem: ColumnLayout {
        spacing: 6
        Label {
            objectName: "threadTitle"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: card.title
            font.bold: true
            font.pixelSize: 16
            wrapMode: Text.Wrap
            color: Theme.onSurface
        }
        Label {
            objectName: "threadStartedBy"
            Layout.fillWidth: true
            visible: card.author.length > 0
            textFormat: Text.PlainText
            text: "Started by " + card.author
            font.pixelSize: 12
            color: Theme.onSurfaceVariant
        }
        Label {
            objectName: "threadContent"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: card.content
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Theme.onSurface
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            MaterialIcon {
                name: "chat_bubble_outline"
                size: 18
                color: Theme.onSurfaceVariant
            }
            Label {
                objectName: "threadReplies"
                textFormat: Text.PlainText
                text: card.replies
                color: Theme.onSurfaceVariant
            }
            Item { implicitWidth: 10 }
            MaterialIcon {
                name: "favorite_border"
                size: 18
                color: Theme.onSurfaceVariant
            }
            Label {
                objectName: "threadFavourites"
                textFormat: Text.PlainText
                text: String(card.favouritesCount)
                color: Theme.onSurfaceVariant
            }
            Item { Layout.fillWidth: true }
            MaterialIcon {
                name: "arrow_forward"
                size: 20
                color: Theme.primary500
            }
        }
    }
}
