import QtQuick
import QtQuick.Controls
import BrightPath.Core

// The frame of nearly every page. From a window width of 1024 the desktop frame: the desktop app
// bar, the side views (the first left of the body, the last right of it when there are two or
// more), and the body in a bordered panel inset 32 left and right and 20 top and bottom (12 in
// home mode), itself inset 24 (12 in home mode), at the top centre, at most maxWidth wide.
// Below 1024 the narrow frame of PageLayout. The body is the frame's children.
Page {
    id: frame
    property string subtitle
    property bool homeMode: false
    property Item tabBar: null
    property var showBackButton: undefined
    property color backgroundColor: "transparent"
    property Component actions: null
    property var backHandler: null
    property Component floatingActionButton: null
    property real maxWidth: Infinity
    property list<Component> sideViews
    default property alias body: bodyHolder.data
    // The desktop app bar, for the home shell to bind its state to.
    readonly property alias desktopAppBar: desktopBar
    // The first side view as made (null while the frame is not the desktop one).
    readonly property Item leftSideView: leftView.item as Item

    readonly property real windowWidth: WindowWidth.value
    readonly property bool desktop: Responsive.isDesktop(windowWidth)
    readonly property bool hasBackground: backgroundColor.a > 0
    readonly property real narrowInset: Responsive.pageInset(width, title)

    background: Rectangle {
        color: frame.hasBackground ? frame.backgroundColor : Theme.semantic.background
    }
    header: frame.desktop ? desktopBar : narrowBar

    CustomAppBar {
        id: desktopBar
        objectName: "platformLayoutDesktopBar"
        visible: frame.desktop
        title: frame.title
        subtitle: frame.subtitle
        homeMode: frame.homeMode
        actions: frame.actions
        tabBar: frame.desktop ? frame.tabBar : null
        showBackButton: frame.showBackButton
        backHandler: frame.backHandler
        // The shell state: the desktop page index and the pop flag, which the back button clears.
        pageIndex: App.controller ? App.controller.pageIndex : 0
        popFlag: App.controller ? App.controller.popFlag : false
        onPopFlagCleared: if (App.controller) App.controller.popPage(false)
    }
    AppBarLayout {
        id: narrowBar
        objectName: "platformLayoutNarrowBar"
        visible: !frame.desktop
        title: frame.title
        subtitle: frame.subtitle
        actions: frame.actions
        tabBar: frame.desktop ? null : frame.tabBar
        canClose: frame.showBackButton !== false && Router.depth > 1
        backHandler: frame.backHandler
    }

    // The wheel anywhere beside the body (the margins, the panel around the body) scrolls the
    // body's scroller as it does over the body: it lies under everything else, so it hears only
    // the wheel that nothing above it took.
    MouseArea {
        objectName: "platformLayoutWheelArea"
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: function(wheel) {
            const scroller = frame.bodyScroller(bodyHolder)
            if (!scroller) {
                wheel.accepted = false
                return
            }
            const delta = wheel.pixelDelta.y !== 0 ? wheel.pixelDelta.y
                                                  : wheel.angleDelta.y / 120 * Qt.styleHints.wheelScrollLines * 20
            const top = scroller.originY
            const bottom = top + Math.max(0, scroller.contentHeight - scroller.height)
            scroller.contentY = Math.max(top, Math.min(bottom, scroller.contentY - delta))
        }
    }
    // The first shown Flickable below item that scrolls vertically (the outermost one), or null.
    function bodyScroller(item) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (!child.visible)
                continue
            if (child.contentY !== undefined && child.flickableDirection !== undefined
                    && child.contentHeight > child.height)
                return child
            const inner = frame.bodyScroller(child)
            if (inner)
                return inner
        }
        return null
    }

    Loader {
        id: leftView
        objectName: "platformLayoutLeftView"
        active: frame.desktop && frame.sideViews.length >= 1
        sourceComponent: frame.sideViews.length >= 1 ? frame.sideViews[0] : null
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: item ? (item as Item).implicitWidth : 0
    }
    Loader {
        id: rightView
        objectName: "platformLayoutRightView"
        active: frame.desktop && frame.sideViews.length >= 2
        sourceComponent: frame.sideViews.length >= 2 ? frame.sideViews[frame.sideViews.length - 1] : null
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: item ? (item as Item).implicitWidth : 0
    }

    Rectangle {
        id: panel
        objectName: "platformLayoutPanel"
        visible: frame.desktop
        x: leftView.width + (frame.homeMode ? 12 : 32)
        y: 20
        width: Math.max(0, frame.contentItem.width - leftView.width - rightView.width - 2 * (frame.homeMode ? 12 : 32))
        height: Math.max(0, frame.contentItem.height - 40)
        radius: 14
        border.width: 1
        border.color: Theme.outlineVariant
        color: frame.hasBackground ? frame.backgroundColor : Theme.semantic.surface
    }

    Item {
        id: bodyHolder
        objectName: "platformLayoutBody"
        readonly property real inset: frame.homeMode ? 12 : 24
        readonly property real areaWidth: frame.desktop ? panel.width - 2 * inset
                                                        : frame.contentItem.width - 2 * frame.narrowInset
        width: Math.max(0, Math.min(frame.maxWidth, areaWidth))
        height: frame.desktop ? Math.max(0, panel.height - 2 * inset) : Math.max(0, frame.contentItem.height - 24)
        x: frame.desktop ? panel.x + inset + (areaWidth - width) / 2 : (frame.contentItem.width - width) / 2
        y: frame.desktop ? panel.y + inset : 12
    }

    Loader {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        sourceComponent: frame.floatingActionButton
    }
}
