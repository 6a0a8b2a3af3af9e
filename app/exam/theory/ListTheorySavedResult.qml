pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Exam

// "Theory Saved Results": the stored theory results of the learner in the active package, newest
// first; a card opens the review of its result.
PlatformLayout {
    id: page
    objectName: "listTheorySavedResult"
    property string routeName
    property string pageName
    readonly property alias controller: results

    title: "Theory Saved Results"
    subtitle: "Review evaluated and pending written-answer attempts"
    maxWidth: 960

    TheorySavedResultsController {
        id: results
        objectName: "theorySavedResultsController"
    }

    AsyncStateMessage {
        objectName: "theoryResultsLoading"
        anchors.fill: parent
        visible: results.loading
        type: AsyncStateMessage.Type.Loading
        title: "Loading theory results"
    }
    AsyncStateMessage {
        objectName: "theoryResultsError"
        anchors.fill: parent
        visible: !results.loading && results.errorText.length > 0
        type: AsyncStateMessage.Type.Error
        title: "Unable to load theory results"
        message: results.errorText
        actionLabel: "Try again"
        action: function() { results.retry() }
    }
    AsyncStateMessage {
        objectName: "theoryResultsEmpty"
        anchors.fill: parent
        visible: !results.loading && results.errorText.length === 0 && results.empty
        type: AsyncStateMessage.Type.Empty
        title: "No saved theory results"
        message: "Completed theory practices will appear here for review."
    }

    ListView {
        id: list
        objectName: "theoryResultsList"
        anchors.fill: parent
        anchors.topMargin: 12
        visible: !results.loading && results.errorText.length === 0 && !results.empty
        model: results.resultList
        spacing: 12
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        delegate: AbstractButton {
            id: card
            required property int index
            required property string courseCode
            required property bool evaluated
            required property real percent
            required property string statusText
            required property string line
            readonly property color tone: evaluated ? Theme.semantic.success : Theme.semantic.info
            objectName: "theoryResultCard_" + index
            width: ListView.view.width
            implicitHeight: row.implicitHeight + 28
            focusPolicy: Qt.StrongFocus
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: courseCode + ", " + statusText + ", " + line
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: results.open(index)
            background: Rectangle {
                radius: 16
                color: card.hovered || card.visualFocus ? Qt.tint(Theme.semantic.surface, Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, 0.06))
                                                        : Theme.semantic.surface
                border.width: card.visualFocus ? 2 : 1
                border.color: card.visualFocus ? Theme.primary500 : Theme.outlineVariant
            }
            contentItem: Item {}
            RowLayout {
                id: row
                x: 14
                y: 14
                width: card.width - 28
                spacing: 14
                CircularScore {
                    objectName: "theoryResultRing_" + card.index
                    percentage: card.percent
                    evaluated: card.evaluated
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Label {
                        text: card.courseCode
                        textFormat: Text.PlainText
                        font.bold: true
                        font.pixelSize: 16
                        color: Theme.onSurface
                    }
                    Row {
                        spacing: 6
                        MaterialIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: card.evaluated ? "checklist" : "pending_actions"
                            size: 18
                            color: card.tone
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: card.statusText
                            textFormat: Text.PlainText
                            color: card.tone
                        }
                    }
                    Label {
                        objectName: "theoryResultLine_" + card.index
                        Layout.fillWidth: true
                        text: card.line
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.onSurfaceVariant
                    }
                }
                MaterialIcon {
                    name: "chevron_right"
                    color: Theme.onSurfaceVariant
                }
            }
        }
    }
}
