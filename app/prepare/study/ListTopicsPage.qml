pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Prepare

// "/list-topics-page" (a ListTopicDetail): the subject's topics with a study note, searchable by
// title; a row opens its topic.
PlatformLayout {
    id: page
    objectName: "listTopicsPage"

    property string routeName
    property string pageName
    property var routeArgument
    readonly property alias controller: pageState

    title: pageState.title
    subtitle: pageState.subtitle
    maxWidth: 760

    TopicListController {
        id: pageState
        objectName: "topicListController"
        detail: page.routeArgument
    }

    AsyncStateMessage {
        objectName: "topicsLoading"
        anchors.fill: parent
        visible: pageState.loading
        type: AsyncStateMessage.Type.Loading
        title: "Loading topics"
    }

    // A failed read shows the shared "could not load" message.
    AsyncStateMessage {
        objectName: "topicsError"
        anchors.fill: parent
        visible: !pageState.loading && pageState.errorText.length > 0
        type: AsyncStateMessage.Type.Error
        actionLabel: "Try again"
        action: function() { pageState.retry() }
    }

    ColumnLayout {
        anchors.fill: parent
        visible: !pageState.loading && pageState.errorText.length === 0
        spacing: 12

        GenericSearchBar {
            objectName: "topicSearch"
            Layout.fillWidth: true
            onTextChanged: pageState.filter = text
        }
        AsyncStateMessage {
            objectName: "topicsEmpty"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: pageState.topics.count === 0
            type: AsyncStateMessage.Type.Empty
            title: pageState.emptyTitle
            message: pageState.emptyMessage
        }
        ListView {
            id: list
            objectName: "topicList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: pageState.topics.count > 0
            model: pageState.topics
            spacing: 8
            clip: true
            bottomMargin: 32
            ScrollBar.vertical: ScrollBar {}
            delegate: CardRow {
                id: row
                required property int index
                required property string title
                objectName: "topicRow_" + row.index
                width: list.width
                implicitHeight: Math.max(64, row.implicitContentHeight + 24)
                Accessible.name: row.title
                contentItem: RowLayout {
                    spacing: 12
                    Rectangle {
                        implicitWidth: 40
                        implicitHeight: 40
                        radius: 10
                        color: Theme.primaryContainer
                        MaterialIcon {
                            anchors.centerIn: parent
                            name: SubjectIcons.forSubject(pageState.courseCode)
                            size: 22
                            color: Theme.onPrimaryContainer
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: row.title
                        textFormat: Text.PlainText
                        font.weight: Font.DemiBold
                        wrapMode: Text.Wrap
                        color: Theme.onSurface
                    }
                    MaterialIcon {
                        name: "chevron_right"
                        color: Theme.onSurfaceVariant
                    }
                }
                onClicked: pageState.open(row.index)
            }
        }
    }
}
