import QtQuick
import QtQuick.Controls
import BrightPath.Core

// A small figure of a running game: an icon and its text, a word and a number ("Score 150"), in a
// rounded chip. Compact, the word stands small above the number, for a row too narrow for the
// chips as one line each. reservedWidth and compactReservedWidth are its widths in either form
// with the number at five digits (at least): a row of chips (CentredFlow) keeps its lines, and
// the form it chose, while a score grows to that.
Rectangle {
    id: pill
    property string iconName
    property string label
    property real value: 0
    readonly property string text: label + " " + value
    // Set by the row that holds it.
    property bool compact: false
    readonly property real reservedWidth: Math.ceil(chrome + wide.advanceWidth)
    readonly property real compactReservedWidth: Math.ceil(chrome + Math.max(word.implicitWidth, figure.advanceWidth))
    // The padding, the icon and the space beside it.
    readonly property real chrome: 14 + icon.width + row.spacing
    // The number with each digit a zero, padded to five digits.
    readonly property string widest: String(value).replace(/[0-9]/g, "0").padStart(5, "0")

    implicitWidth: row.implicitWidth + 14
    implicitHeight: 36
    radius: height / 2
    color: Theme.dark ? "#2E2E2E" : "#F1F1F4"
    border.width: 1
    border.color: Theme.outlineVariant
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        MaterialIcon {
            id: icon
            name: pill.iconName
            size: 16
            color: App.partner.accent600
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            id: line
            objectName: "pillText"
            visible: !pill.compact
            text: pill.text
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.bold: true
            color: Theme.onSurface
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            visible: pill.compact
            anchors.verticalCenter: parent.verticalCenter
            Label {
                id: word
                objectName: "pillWord"
                text: pill.label
                textFormat: Text.PlainText
                font.pixelSize: 10
                font.bold: true
                color: Theme.onSurfaceVariant
                lineHeight: 0.9
            }
            Label {
                objectName: "pillNumber"
                text: String(pill.value)
                textFormat: Text.PlainText
                font: line.font
                color: Theme.onSurface
                lineHeight: 0.9
            }
        }
    }
    TextMetrics {
        id: wide
        font: line.font
        text: pill.label + " " + pill.widest
    }
    TextMetrics {
        id: figure
        font: line.font
        text: pill.widest
    }
}
