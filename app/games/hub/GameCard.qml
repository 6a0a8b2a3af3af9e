pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Games

// One game of the hub: a coloured left edge, the icon in a tinted tile beside the title, the
// description, the skill tags, the highlights with check marks in the second colour, and the
// full-width "Play Now" button in the main colour.
Rectangle {
    id: card
    property string title
    property string description
    property string iconName
    property var tags: []
    property var highlights: []
    property color mainColor: Theme.primary500
    property color secondColor: Theme.accent500
    signal play()
    readonly property alias playButton: playButton

    implicitHeight: body.implicitHeight + 40
    // The card in the main colour shows as its left edge beside the surface.
    radius: 16
    color: card.mainColor

    Rectangle {
        objectName: "gameCardSurface"
        anchors.fill: parent
        anchors.leftMargin: 6
        radius: 14
        color: Theme.semantic.surface
        border.width: 1
        border.color: Theme.outlineVariant
    }

    ColumnLayout {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 26
        anchors.rightMargin: 20
        anchors.topMargin: 20
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 14
            Rectangle {
                Layout.preferredWidth: 52
                Layout.preferredHeight: 52
                radius: 14
                color: Qt.rgba(card.mainColor.r, card.mainColor.g, card.mainColor.b, Theme.dark ? 0.22 : 0.12)
                MaterialIcon {
                    anchors.centerIn: parent
                    name: card.iconName
                    size: 30
                    color: card.mainColor
                }
            }
            Label {
                objectName: "gameCardTitle"
                Layout.fillWidth: true
                text: card.title
                textFormat: Text.PlainText
                font.pixelSize: 22
                font.bold: true
                color: Theme.onSurface
                wrapMode: Text.Wrap
            }
        }
        Label {
            Layout.fillWidth: true
            text: card.description
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.onSurfaceVariant
            font.pixelSize: 15
        }
        Flow {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: card.tags
                delegate: GameTag {
                    required property string modelData
                    objectName: "gameTag_" + modelData
                    text: modelData
                    tint: card.mainColor
                }
            }
        }
        Flow {
            Layout.fillWidth: true
            spacing: 18
            Repeater {
                model: card.highlights
                delegate: Row {
                    id: highlight
                    required property string modelData
                    objectName: "gameHighlight_" + modelData
                    spacing: 6
                    MaterialIcon {
                        name: "check_circle"
                        size: 20
                        color: card.secondColor
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Label {
                        objectName: "gameHighlightText"
                        text: highlight.modelData
                        textFormat: Text.PlainText
                        color: Theme.onSurface
                        font.pixelSize: 14
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
        GamePrimaryButton {
            id: playButton
            objectName: "gameCardPlay"
            Layout.fillWidth: true
            Layout.topMargin: 4
            label: "Play Now"
            iconName: "play_arrow"
            backgroundColor: card.mainColor
            foregroundColor: "white"
            Accessible.name: "Play Now: " + card.title
            onClicked: card.play()
        }
    }
}
