import QtQuick
import QtQuick.Controls
import BrightPath.Core

// One face of a flash card: its content scrolls inside a raised card 500 high. From 1024 wide the
// card is centred, at most 70 % of the window wide, its inner box half the window wide with rounded
// corners; below that it spans the page.
Item {
    id: layout
    default property alias content: inner.data
    property real windowWidth: WindowWidth.value > 0 ? WindowWidth.value : 1280
    readonly property bool wide: windowWidth >= 1024
    readonly property real cardWidth: wide ? Math.min(width, windowWidth * 0.7, Math.max(windowWidth * 0.5, 0)) : width

    implicitHeight: 500

    Rectangle {
        id: card
        anchors.horizontalCenter: parent.horizontalCenter
        width: layout.cardWidth
        height: 500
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
        Flickable {
            id: scroller
            anchors.fill: parent
            anchors.margins: 20
            contentWidth: width
            contentHeight: inner.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            Column {
                id: inner
                width: scroller.width
                spacing: 10
            }
        }
    }
}
