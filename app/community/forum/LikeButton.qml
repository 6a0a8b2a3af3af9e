import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// The like or dislike counter of a reply: a thumb and the count in the brand colour.
ToolButton {
    id: button

    property bool isLike: true
    property int count: 0

    Accessible.name: (isLike ? "Like" : "Dislike") + ", " + count
    contentItem: RowLayout {
        spacing: 4
        MaterialIcon {
            name: button.isLike ? "thumb_up_off_alt" : "thumb_down_off_alt"
            size: 18
            color: Theme.primary500
        }
        Label {
            objectName: "likeCount"
            textFormat: Text.PlainText
            text: String(button.count)
            color: Theme.primary500
        }
    }
}
