import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Content

// The line of one option, as every option row of the program draws it: the letter in a round
// badge (or an icon in its place), the option's HTML and an optional mark after it. The text's
// lines, not its box, stand level with the badge: its line height keeps room below the last line,
// which would push a centred box's line above the badge's middle.
//     OptionRow { letter: "A"; html: "<p>4</p>"; badgeColor: Theme.primary; letterColor: Theme.onPrimary }
Item {
    id: line
    property string letter
    property string html
    property ImageSourceRule imageRule: null
    property real badgeSize: 36
    property color badgeColor: "transparent"
    property color badgeBorderColor: "transparent"
    property int badgeBorderWidth: 0
    property color letterColor: Theme.onSurface
    property int letterPixelSize: 0
    // A Material icon in the badge in place of the letter ("" shows the letter).
    property string badgeIcon
    property color badgeIconColor: letterColor
    // A Material icon after the text ("" for none).
    property string markIcon
    property color markColor: Theme.primary
    property real spacing: 12

    implicitWidth: 240
    implicitHeight: Math.max(badge.height, optionText.height)

    Rectangle {
        id: badge
        objectName: "optionBadge"
        width: line.badgeSize
        height: line.badgeSize
        radius: line.badgeSize / 2
        anchors.verticalCenter: parent.verticalCenter
        color: line.badgeColor
        border.width: line.badgeBorderWidth
        border.color: line.badgeBorderColor
        Behavior on border.color { ColorAnimation { duration: Theme.accessible(160) } }
        Label {
            objectName: "optionLetter"
            anchors.centerIn: parent
            visible: line.badgeIcon.length === 0
            text: line.letter
            textFormat: Text.PlainText
            font.bold: true
            Binding on font.pixelSize {
                when: line.letterPixelSize > 0
                value: line.letterPixelSize
            }
            color: line.letterColor
        }
        MaterialIcon {
            objectName: "optionBadgeIcon"
            anchors.centerIn: parent
            visible: line.badgeIcon.length > 0
            name: line.badgeIcon
            size: Math.round(line.badgeSize * 0.56)
            color: line.badgeIconColor
        }
    }
    DisplayQuestionHtml {
        id: optionText
        objectName: "optionHtml"
        x: badge.width + line.spacing
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: trailingSpace / 2
        width: line.width - x - (mark.visible ? mark.width + 8 : 0)
        html: line.html
        imageRule: line.imageRule
    }
    MaterialIcon {
        id: mark
        objectName: "optionMark"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: line.markIcon.length > 0
        name: line.markIcon
        color: line.markColor
    }
}
