import QtQuick
import BrightPath.Core

// One face of a flash card: its content in a raised card at least 500 high that grows with the
// content, so that a long card shows all its options and the page scrolls to them. From 1024 wide
// the card is centred, at most 70 % of the window wide, its inner box half the window wide with
// rounded corners; below that it spans the page.
Item {
    id: layout
    default property alias content: inner.data
    property real windowWidth: WindowWidth.value > 0 ? WindowWidth.value : 1280
    readonly property bool wide: windowWidth >= 1024
    readonly property real cardWidth: wide ? Math.min(width, windowWidth * 0.7, Math.max(windowWidth * 0.5, 0)) : width
    readonly property real margin: 20

    implicitHeight: Math.max(500, inner.implicitHeight + 2 * margin)

    Rectangle {
        id: card
        anchors.horizontalCenter: parent.horizontalCenter
        width: layout.cardWidth
        height: layout.height
        radius: layout.wide ? 12 : 8
        color: Theme.cardColor
        border.color: Theme.cardBorder
        // A soft shadow under the raised card.
        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.topMargin: 3
            anchors.bottomMargin: -3
            radius: parent.radius
            color: Qt.rgba(0, 0, 0, Theme.dark ? 0.4 : 0.12)
        }
        Column {
            id: inner
            x: layout.margin
            y: layout.margin
            width: card.width - 2 * layout.margin
            spacing: 10
        }
    }
}
