pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// One insight of the smart review: its icon, title and count in the tint, an optional note, the
// text for none, and the questions as chips or the topics as rows with the marks they lost.
Rectangle {
    id: section
    property string key
    property string icon
    property string title
    property color tint
    property int count
    property string note
    property string emptyText
    property var chips: []
    property var rows: []
    readonly property bool empty: count === 0
    readonly property color textColor: Theme.dark ? "#EEEEEE" : "#212121"
    readonly property color mutedColor: Theme.dark ? "#BDBDBD" : "#616161"

    objectName: "insight_" + key
    width: parent ? parent.width : 0
    implicitHeight: sectionColumn.implicitHeight + 24
    radius: 12
    color: Theme.dark ? "#262626" : "white"
    border.color: Theme.dark ? "#424242" : "#E0E0E0"

    Column {
        id: sectionColumn
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 8
        RowLayout {
            width: parent.width
            spacing: 8
            MaterialIcon {
                name: section.icon
                color: section.tint
            }
            Label {
                Layout.fillWidth: true
                text: section.title
                textFormat: Text.PlainText
                font.bold: true
                color: section.textColor
                elide: Text.ElideRight
            }
            Rectangle {
                objectName: "badge_" + section.key
                property string text: String(section.count)
                implicitWidth: Math.max(26, badgeLabel.implicitWidth + 14)
                implicitHeight: 22
                radius: 11
                color: Qt.rgba(section.tint.r, section.tint.g, section.tint.b, 0.14)
                Label {
                    id: badgeLabel
                    anchors.centerIn: parent
                    text: parent.text
                    textFormat: Text.PlainText
                    font.bold: true
                    font.pixelSize: 12
                    color: section.tint
                }
            }
        }
        Label {
            objectName: "note_" + section.key
            visible: section.note.length > 0
            text: section.note
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: section.mutedColor
        }
        Label {
            objectName: "empty_" + section.key
            visible: section.empty
            width: parent.width
            wrapMode: Text.WordWrap
            text: section.emptyText
            textFormat: Text.PlainText
            color: section.mutedColor
        }
        Flow {
            visible: !section.empty && section.chips.length > 0
            width: parent.width
            spacing: 6
            Repeater {
                model: section.chips
                delegate: Rectangle {
                    required property string modelData
                    objectName: "chip_" + section.key
                    property string text: modelData
                    implicitWidth: chipLabel.implicitWidth + 16
                    implicitHeight: chipLabel.implicitHeight + 8
                    radius: 8
                    color: Qt.rgba(section.tint.r, section.tint.g, section.tint.b, Theme.dark ? 0.22 : 0.10)
                    Label {
                        id: chipLabel
                        anchors.centerIn: parent
                        text: parent.modelData
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: section.textColor
                    }
                }
            }
        }
        Repeater {
            model: section.empty ? [] : section.rows
            delegate: RowLayout {
                required property var modelData
                objectName: "topicRow"
                property string title: modelData.title
                property string lost: modelData.lost
                width: sectionColumn.width
                spacing: 8
                Label {
                    Layout.fillWidth: true
                    text: parent.modelData.title
                    textFormat: Text.PlainText
                    maximumLineCount: 2
                    wrapMode: Text.WordWrap
                    elide: Text.ElideRight
                    color: section.textColor
                }
                Label {
                    text: parent.modelData.lost
                    textFormat: Text.PlainText
                    font.bold: true
                    color: "#E53935"
                }
            }
        }
    }
}
