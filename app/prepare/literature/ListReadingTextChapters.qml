pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Prepare

// "/list-reading-text-chapters-page": the chapters of "Lekki Headmaster"; a row opens its summary.
PlatformLayout {
    id: page
    objectName: "listReadingTextChapters"

    property string routeName
    property string pageName
    property var routeArgument
    readonly property alias controller: pageState

    title: "Lekki Headmaster"
    subtitle: "Choose a chapter to read its summary"
    maxWidth: 760

    ReadingTextChaptersController {
        id: pageState
        objectName: "readingTextChaptersController"
    }

    AsyncStateMessage {
        objectName: "chaptersState"
        anchors.fill: parent
        visible: pageState.loading || pageState.errorText.length > 0 || pageState.chapters.count === 0
        type: pageState.loading ? AsyncStateMessage.Type.Loading : (pageState.errorText.length > 0 ? AsyncStateMessage.Type.Error : AsyncStateMessage.Type.Empty)
        title: pageState.loading ? "Loading chapters" : (pageState.errorText.length > 0 ? "" : "No chapters available")
        // A failed read shows the shared "could not load" message.
        actionLabel: !pageState.loading && pageState.errorText.length > 0 ? "Try again" : ""
        action: !pageState.loading && pageState.errorText.length > 0 ? function() { pageState.retry() } : null
        message: pageState.loading || pageState.errorText.length > 0 ? "" : "Chapter summaries have not been added yet."
    }

    ListView {
        id: list
        objectName: "chapterList"
        anchors.fill: parent
        visible: !pageState.loading && pageState.errorText.length === 0 && pageState.chapters.count > 0
        model: pageState.chapters
        spacing: 8
        clip: true
        bottomMargin: 32
        ScrollBar.vertical: ScrollBar {}
        delegate: CardRow {
            id: row
            required property int index
            required property int number
            required property string title
            objectName: "chapterRow_" + row.index
            width: list.width
            implicitHeight: Math.max(72, row.implicitContentHeight + 24)
            Accessible.name: "Chapter " + row.number + ", " + row.title
            contentItem: RowLayout {
                spacing: 12
                Rectangle {
                    implicitWidth: 44
                    implicitHeight: 44
                    radius: 10
                    color: Theme.primaryContainer
                    Label {
                        objectName: "chapterNumber"
                        anchors.centerIn: parent
                        text: row.number
                        textFormat: Text.PlainText
                        font.bold: true
                        color: Theme.onPrimaryContainer
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        Layout.fillWidth: true
                        text: row.title
                        textFormat: Text.PlainText
                        font.bold: true
                        wrapMode: Text.Wrap
                        color: Theme.onSurface
                    }
                    Label {
                        text: "Chapter summary"
                        font.pixelSize: 12
                        color: Theme.onSurfaceVariant
                    }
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
