import QtQuick
import BrightPath.Core

// Chooses its content by the window width: the builder whatever the width when given; else the
// desktop component from 1024; else the mobile one; else nothing. The builder receives `prop`
// (a ResponsiveProp of the window width) as a property of the loaded item's context.
Item {
    id: root
    property Component builder: null
    property Component desktop: null
    property Component mobile: null
    property real desktopBreakpoint: Responsive.desktopBreakpoint
    property real tabletBreakpoint: Responsive.tabletBreakpoint
    readonly property real windowWidth: WindowWidth.value
    readonly property var prop: Responsive.prop(windowWidth)
    readonly property Item item: loader.item as Item

    implicitWidth: loader.implicitWidth
    implicitHeight: loader.implicitHeight

    Loader {
        id: loader
        anchors.fill: parent
        property var prop: root.prop
        sourceComponent: root.builder ? root.builder
                       : (root.desktop && root.windowWidth >= root.desktopBreakpoint) ? root.desktop
                       : root.mobile
    }
}
