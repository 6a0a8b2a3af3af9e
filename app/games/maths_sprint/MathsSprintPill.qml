import QtQuick
import QtQuick.Controls
import BrightPath.Core

// A small figure of the running sprint: an icon and a text in a rounded chip. reservedWidth is
// its width with each number in the text at five digits: a row of chips (CentredFlow) keeps its
// lines while a score grows to that.
Rectangle {
    id: pill
    property string iconName
    property string text
    readonly property real reservedWidth: Math.ceil(implicitWidth - label.implicitWidth + widest.advanceWidth)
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
            name: pill.iconName
            size: 16
            color: App.partner.accent600
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            id: label
            text: pill.text
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.bold: true
            color: Theme.onSurface
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    TextMetrics {
        id: widest
        font: label.font
        text: pill.text.replace(/[0-9]+/g, "00000")
    }
}
