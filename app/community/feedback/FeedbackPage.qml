import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Community

// "/feedback-page": a comment, complaint or other message for the operator, sent with the
// learner's e-mail and phone. The route's optional User is not used.
PlatformLayout {
    id: page
    objectName: "feedbackPage"

    property string routeName
    property string pageName
    readonly property alias controller: pageState

    title: "Feedback"
    subtitle: "Tell us what is working and what we can improve"
    maxWidth: 760

    FeedbackController {
        id: pageState
        objectName: "feedbackController"
        onSent: Router.pop()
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

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: intro.implicitHeight + 28
                radius: 10
                color: Theme.primaryContainer
                Label {
                    id: intro
                    x: 14
                    y: 14
                    width: parent.width - 28
                    text: "Your comments, complaints and suggestions help us serve you better. We read every message."
                    wrapMode: Text.Wrap
                    color: Theme.onPrimaryContainer
                }
            }
            Label {
                text: "What is this about?"
                font.bold: true
                color: Theme.onSurface
            }
            OutlinedDropdownButton {
                objectName: "categoryDropdown"
                Layout.fillWidth: true
                items: pageState.categoryItems
                value: pageState.category
                onChosen: (value) => { pageState.category = value }
            }
            OutlinedTextField {
                objectName: "commentField"
                maximumLength: 2000
                Layout.fillWidth: true
                label: "Comment"
                minLines: 5
                maxLines: 8
                text: pageState.comment
                errorText: pageState.commentError
                onEdited: function(text) { pageState.comment = text }
            }
            BrandElevatedButton {
                objectName: "sendFeedback"
                Layout.fillWidth: true
                label: "Send Feedback"
                iconName: "send"
                isLoading: pageState.sending
                onClicked: pageState.send()
            }
        }
    }
}
