import QtQuick

// Tracks the pointer over its child: hovered is true while the pointer is over it, and the
// pointer is a hand there. The child is made by the delegate, which can read `hovered`.
Item {
    id: root
    property bool hovered: hover.hovered
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
}
