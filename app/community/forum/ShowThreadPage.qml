import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Community

// "/forum-show-threads": one thread (the route's Thread) with its replies and the reply form.
PlatformLayout {
    id: page
    objectName: "showThreadPage"

    property string routeName
    property string pageName
    // The thread (a std::shared_ptr<Thread>).
    property var routeArgument
    readonly property alias controller: pageState

    title: "Discussion Forum"
    subtitle: pageState.title
    maxWidth: 760

    ShowThreadController {
        id: pageState
        objectName: "showThreadController"
        thread: page.routeArgument
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 10

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            AsyncStateMessage {
                objectName: "repliesLoading"
                anchors.fill: parent
                visible: pageState.loading && !pageState.hasReplies
                type: AsyncStateMessage.Type.Loading
                title: "Loading replies"
            }
            AsyncStateMessage {
                objectName: "repliesError"
                anchors.fill: parent
                visible: !pageState.loading && !pageState.hasReplies && pageState.errorText.length > 0
                type: AsyncStateMessage.Type.Error
                title: "Unable to load replies"
                message: "Check your connection and try again."
                actionLabel: "Try again"
                action: function() { pageState.retry() }
            }

            Flickable {
                id: scroller
                objectName: "threadScroller"
                anchors.fill: parent
                visible: !(pageState.loading && !pageState.hasReplies) && (pageState.errorText.length === 0 || pageState.hasReplies)
                contentWidth: width
                contentHeight: body.implicitHeight + 8
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                onMovementStarted: scroller.forceActiveFocus()

                ColumnLayout {
                    id: body
                    width: scroller.width
                    spacing: 12

                    ThreadHeaderCard {
                        Layout.fillWidth: true
                        controller: pageState
                    }
                    Label {
                        objectName: "repliesHeading"
                        textFormat: Text.PlainText
                        text: "Replies (" + pageState.replies.count + ")"
                        font.pixelSize: 16
                        font.bold: true
                        color: Theme.onSurface
                    }
                    EmptyRecords {
                        objectName: "repliesEmpty"
                        Layout.fillWidth: true
                        visible: pageState.replies.count === 0
                        compact: true
                        icon: "forum"
                        title: "No replies yet"
                        message: "Be the first student to reply."
                    }
                    Rectangle {
                        objectName: "replyList"
                        Layout.fillWidth: true
                        visible: pageState.replies.count > 0
                        implicitHeight: replyColumn.implicitHeight + 24
                        radius: Theme.cardRadius > 0 ? Theme.cardRadius : 12
                        color: Theme.cardColor
                        border.width: 1
                        border.color: Theme.outlineVariant

                        ColumnLayout {
                            id: replyColumn
                            x: 12
                            y: 12
                            width: parent.width - 24
                            spacing: 10
                            Repeater {
                                model: pageState.replies
                                onItemAdded: function(index, item) {
                                    const comment = item as CommentDisplay
                                    comment.likeClicked.connect(function() { pageState.like(index) })
                                    comment.dislikeClicked.connect(function() { pageState.dislike(index) })
                                }
                                delegate: CommentDisplay {
                                    Layout.fillWidth: true
                                }
                            }
                        }
                    }
                }
            }
        }

        ThreadCommentForm {
            Layout.fillWidth: true
            controller: pageState
        }
    }
}
