pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Progress

// One message of the study coach's conversation: the coach's on the left, the learner's on the
// right in the brand colour, with the coach's suggestions as cards that open what they name.
Item {
    id: entry
    property StudyCoachScreenController controller
    property real windowWidth
    required property int index
    required property string role
    required property string richText
    required property var suggestions
    readonly property bool fromCoach: role === "coach"
    readonly property real maxBubble: !controller ? 0 : fromCoach ? controller.coachBubbleWidth(windowWidth)
                                                                  : controller.studentBubbleWidth(windowWidth)
    objectName: "message_" + index
    implicitHeight: bubble.height

    Rectangle {
        id: bubble
        objectName: entry.fromCoach ? "coachBubble" : "studentBubble"
        readonly property real maxWidth: entry.maxBubble
        anchors.right: entry.fromCoach ? undefined : parent.right
        anchors.left: entry.fromCoach ? parent.left : undefined
        width: Math.min(entry.maxBubble, entry.width,
                        Math.max(bodyText.implicitWidth, entry.suggestions.length > 0 ? entry.maxBubble : 0) + 28)
        height: bubbleColumn.implicitHeight + 24
        radius: 16
        color: entry.fromCoach ? Theme.semantic.background : Theme.primary500
        border.width: entry.fromCoach ? 1 : 0
        border.color: Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, 0.25)

        Column {
            id: bubbleColumn
            x: 14
            y: 12
            width: bubble.width - 28
            spacing: 10
            Text {
                id: bodyText
                objectName: "messageText"
                width: Math.min(implicitWidth, parent.width)
                text: entry.richText
                // own-rich-text: the controller escapes the message around its emphasis
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                font.pointSize: 13
                font.family: Theme.fontFamily
                lineHeight: 1.45
                lineHeightMode: Text.ProportionalHeight
                color: entry.fromCoach ? Theme.onSurface : "white"
            }
            Repeater {
                model: entry.suggestions
                delegate: ItemDelegate {
                    id: card
                    required property var modelData
                    required property int index
                    objectName: "suggestion_" + index
                    width: bubbleColumn.width
                    padding: 10
                    Accessible.name: modelData.title
                    background: Rectangle {
                        radius: 12
                        color: card.hovered ? Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, 0.10)
                                            : Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, 0.05)
                        border.color: Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, 0.25)
                    }
                    // A delegate takes no focus by itself: this one is a control the keys reach.
                    focusPolicy: Qt.StrongFocus
                    Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) card.clicked() }
                    Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) card.clicked() }
                    ButtonFocusRing {
                        button: card
                        inside: true
                        radius: 12
                    }
                    contentItem: RowLayout {
                        spacing: 10
                        MaterialIcon {
                            objectName: "suggestionIcon"
                            name: card.modelData.icon
                            color: Theme.dark ? "white" : Theme.primary500
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                objectName: "suggestionTitle"
                                Layout.fillWidth: true
                                text: card.modelData.title
                                textFormat: Text.PlainText
                                font.bold: true
                                color: Theme.onSurface
                                wrapMode: Text.Wrap
                            }
                            Label {
                                objectName: "suggestionSubtitle"
                                Layout.fillWidth: true
                                visible: text.length > 0
                                text: card.modelData.subtitle
                                textFormat: Text.PlainText
                                font.pixelSize: 12
                                color: Theme.onSurfaceVariant
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                            }
                        }
                        MaterialIcon { name: "chevron_right"; color: Theme.onSurfaceVariant }
                    }
                    onClicked: entry.controller.openSuggestion(entry.index, card.index)
                }
            }
        }
    }
}
