import QtQuick
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Community

// The reply box under a thread: a field of 1 to 4 lines and the "Reply" button, which shows a
// spinner while the reply is under way. The box is emptied once the reply is posted.
RowLayout {
    id: form
    objectName: "threadCommentForm"

    required property ShowThreadController controller
    readonly property alias text: field.text

    spacing: 10

    Connections {
        target: form.controller
        function onReplied() { field.text = "" }
    }

    OutlinedTextField {
        id: field
        objectName: "replyField"
        maximumLength: 2000
        Layout.fillWidth: true
        label: "Write a reply"
        minLines: 1
        maxLines: 4
    }
    BrandElevatedButton {
        objectName: "replyButton"
        Layout.alignment: Qt.AlignBottom
        variant: "accent"
        label: "Reply"
        isLoading: form.controller.replying
        Accessible.name: "Post reply"
        onClicked: form.controller.reply(field.text)
    }
}
