import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// One reply: the author (or "Anonymous") and its time, the text, and its two counters.
ColumnLayout {
    id: comment

    required property int index
    required property string author
    required property string createdAt
    required property string content
    required property int likes
    required property int dislikes

    signal likeClicked()
    signal dislikeClicked()

    objectName: "commentDisplay_" + index
    spacing: 6

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        visible: comment.index > 0
        color: Theme.outlineVariant
    }
    RowLayout {
        Layout.fillWidth: true
        Label {
            objectName: "commentAuthor"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: comment.author
            font.bold: true
            elide: Text.ElideRight
            color: Theme.onSurface
        }
        Label {
            objectName: "commentDate"
            textFormat: Text.PlainText
            text: comment.createdAt
            font.pixelSize: 12
            color: Theme.onSurfaceVariant
        }
    }
    Label {
        objectName: "commentContent"
        Layout.fillWidth: true
        textFormat: Text.PlainText
        text: comment.content
        wrapMode: Text.Wrap
        color: Theme.onSurface
    }
    RowLayout {
        spacing: 4
        LikeButton {
            objectName: "likeButton"
            isLike: true
            count: comment.likes
            onClicked: comment.likeClicked()
        }
        LikeButton {
            objectName: "dislikeButton"
            isLike: false
            count: comment.dislikes
            onClicked: comment.dislikeClicked()
        }
    }
}
