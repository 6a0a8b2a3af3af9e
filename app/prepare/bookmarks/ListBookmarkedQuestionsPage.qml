pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Prepare

// "/list-bookmarked-questions-page": the learner's bookmarked questions, newest first; a row opens
// its question read-only, its delete button removes it after a confirmation.
PlatformLayout {
    id: page
    objectName: "listBookmarkedQuestionsPage"

    property string routeName
    property string pageName
    property var routeArgument
    readonly property alias controller: pageState

    title: "Bookmarked Questions"
    subtitle: "Questions saved for focused revision"
    maxWidth: 960
    actions: pageActions.component

    PageActions {
        id: pageActions
        firstName: "refreshBookmarks"
        firstIcon: "refresh"
        firstTooltip: "Refresh bookmarks"
        onTriggered: pageState.retry()
    }

    BookmarkListController {
        id: pageState
        objectName: "bookmarkListController"
    }

    function confirmDelete(row, title, message) {
        DialogService.open("qrc:/BrightPath/Core/dialogs/ConfirmDialog.qml", {
            title: title,
            message: message,
            continueLabel: "Delete bookmark",
            cancelLabel: "Cancel",
            isDestructive: true,
            continueAction: function() { pageState.remove(row) }
        })
    }

    AsyncStateMessage {
        id: bookmarksState
        objectName: "bookmarksState"
        anchors.fill: parent
        readonly property bool failed: !pageState.loading && pageState.errorText.length > 0
        visible: pageState.loading || bookmarksState.failed || pageState.bookmarks.count === 0
        type: pageState.loading ? AsyncStateMessage.Type.Loading : (bookmarksState.failed ? AsyncStateMessage.Type.Error : AsyncStateMessage.Type.Empty)
        title: pageState.loading ? "Loading bookmarks" : (bookmarksState.failed ? "" : "No bookmarked questions yet")
        // A failed read shows the shared "could not load" message.
        message: pageState.loading || bookmarksState.failed ? "" : "Bookmark useful questions during practice to build your revision list."
        actionLabel: pageState.loading ? "" : (bookmarksState.failed ? "Try again" : "Ask Study Coach")
        action: pageState.loading ? null : (bookmarksState.failed ? function() { pageState.retry() } : function() { pageState.openStudyCoach() })
    }

    ColumnLayout {
        anchors.fill: parent
        visible: !pageState.loading && pageState.errorText.length === 0 && pageState.bookmarks.count > 0
        spacing: 8

        Button {
            objectName: "askStudyCoach"
            Layout.alignment: Qt.AlignRight
            flat: true
            text: "Ask Study Coach"
            icon.name: ""
            contentItem: RowLayout {
                spacing: 6
                MaterialIcon { name: "school"; size: 20; color: Theme.primary500 }
                Label { text: "Ask Study Coach"; color: Theme.primary500; font.bold: true }
            }
            onClicked: pageState.openStudyCoach()
        }

        ListView {
            id: list
            objectName: "bookmarkList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: pageState.bookmarks
            spacing: 12
            clip: true
            bottomMargin: 32
            ScrollBar.vertical: ScrollBar {}

            delegate: CardRow {
                id: card
                required property int index
                required property string courseCode
                required property string title
                required property string topic
                required property string question
                required property string deleteTitle
                required property string deleteMessage
                required property string createdAt
                objectName: "bookmarkRow_" + card.index
                width: list.width
                implicitHeight: card.implicitContentHeight + 28
                Accessible.name: card.title
                cardRadius: 16
                onClicked: pageState.open(card.index)

                // The row's parts are named for its delete button; made at once, as a card's content is.
                contentItem: RowLayout { // qmllint disable deferred-property-id
                    spacing: 14
                    Rectangle {
                        Layout.alignment: Qt.AlignTop
                        implicitWidth: 48
                        implicitHeight: 48
                        radius: 12
                        color: Theme.primaryContainer
                        MaterialIcon {
                            anchors.centerIn: parent
                            name: SubjectIcons.forSubject(card.courseCode)
                            color: Theme.onPrimaryContainer
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Label {
                            objectName: "bookmarkTitle"
                            Layout.fillWidth: true
                            text: card.title
                            textFormat: Text.PlainText
                            font.bold: true
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            color: Theme.onSurface
                        }
                        Label {
                            objectName: "bookmarkTopic"
                            Layout.fillWidth: true
                            visible: card.topic.length > 0
                            text: card.topic
                            textFormat: Text.PlainText
                            color: Theme.primary500
                            elide: Text.ElideRight
                        }
                        Label {
                            Layout.fillWidth: true
                            text: card.question
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            color: Theme.onSurfaceVariant
                        }
                        Label {
                            objectName: "bookmarkCreatedAt"
                            Layout.fillWidth: true
                            visible: card.createdAt.length > 0
                            text: card.createdAt
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            color: Theme.onSurfaceVariant
                        }
                    }
                    ToolButton {
                        id: removeButton
                        objectName: "removeBookmark"
                        Layout.alignment: Qt.AlignTop
                        ToolTip.visible: hovered
                        ToolTip.text: "Remove bookmark"
                        Accessible.name: "Remove bookmark"
                        Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) removeButton.clicked() }
                        Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) removeButton.clicked() }
                        ButtonFocusRing {
                            button: removeButton
                            inside: true
                            radius: 20
                        }
                        contentItem: MaterialIcon { name: "delete"; color: Theme.error }
                        onClicked: page.confirmDelete(card.index, card.deleteTitle, card.deleteMessage)
                    }
                }
            }
        }
    }
}
