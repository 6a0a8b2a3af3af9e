import QtQuick
import QtQuick.Controls
import BrightPath.Core

// A skill word of a game card, in a small rounded pill.
Rectangle {
    id: tag
    property alias text: label.text
    property color tint: Theme.primary500
    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 8
    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, Theme.dark ? 0.2 : 0.1)
    border.width: 1
    border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.3)
    Label {
        id: label
        textFormat: Text.PlainText
        anchors.centerIn: parent
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: Theme.onSurface
    }
}
