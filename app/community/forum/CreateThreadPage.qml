import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Community

// "/forum-create-thread": a new thread's title and text. Posting closes the page (the forum list
// then loads again); Cancel or back close it with nothing posted.
PlatformLayout {
    id: page
    objectName: "createThreadPage"

    property string routeName
    property string pageName
    readonly property alias controller: pageState

    title: "New Thread"
    subtitle: "Ask a clear question or start a helpful discussion"
    maxWidth: 720

    CreateThreadController {
        id: pageState
        objectName: "createThreadController"
        onPosted: Router.pop()
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: scroller.width
            spacing: 14

            Label {
                Layout.fillWidth: true
                text: "What would you like to talk about?"
                font.pixelSize: 20
                font.bold: true
                wrapMode: Text.Wrap
                color: Theme.onSurface
            }
            Label {
                Layout.fillWidth: true
                text: "Use a specific title so other students can understand the topic quickly."
                wrapMode: Text.Wrap
                color: Theme.onSurfaceVariant
            }
            OutlinedTextField {
                id: titleField
                objectName: "threadTitleField"
                maximumLength: 200
                Layout.fillWidth: true
                label: "Title"
                maxLines: 1
                text: pageState.title
                onEdited: function(text) { pageState.title = text }
                onSubmitted: contentField.field.forceActiveFocus()
            }
            OutlinedTextField {
                id: contentField
                objectName: "threadContentField"
                maximumLength: 5000
                Layout.fillWidth: true
                label: "Discussion"
                minLines: 6
                maxLines: 10
                text: pageState.content
                onEdited: function(text) { pageState.content = text }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Item { Layout.fillWidth: true }
                BrandElevatedButton {
                    objectName: "cancelThread"
                    variant: "dark"
                    label: "Cancel"
                    onClicked: Router.pop()
                }
                BrandElevatedButton {
                    objectName: "postThread"
                    label: "Post discussion"
                    isLoading: pageState.sending
                    onClicked: pageState.post()
                }
            }
        }
    }
}
