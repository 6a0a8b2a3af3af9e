import QtQuick
import QtQuick.Controls
import BrightPath.Core

// The narrow page frame: app bar, then the body at the top centre, at most maxWidth wide, inset 12
// at the top and bottom and, left and right, by the available width (none for the page "Exam").
// The body is the frame's children; they usually fill their parent.
Page {
    id: frame
    property string subtitle
    property Component actions: null
    property Item tabBar: null
    property color backgroundColor: "transparent"
    property Component floatingActionButton: null
    property real maxWidth: Infinity
    default property alias body: bodyHolder.data
    readonly property real horizontalInset: Responsive.pageInset(width, title)

    background: Rectangle {
        color: frame.backgroundColor.a > 0 ? frame.backgroundColor : Theme.semantic.background
    }
    header: AppBarLayout {
        objectName: "pageLayoutAppBar"
        title: frame.title
        subtitle: frame.subtitle
        actions: frame.actions
        tabBar: frame.tabBar
    }

    Item {
        id: bodyHolder
        objectName: "pageLayoutBody"
        y: 12
        width: Math.min(frame.maxWidth, Math.max(0, frame.contentItem.width - 2 * frame.horizontalInset))
        height: Math.max(0, frame.contentItem.height - 24)
        x: (frame.contentItem.width - width) / 2
    }
    Loader {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        sourceComponent: frame.floatingActionButton
    }
}
