import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Shell

// The home shell (route "/home", optional initial tab index): the home tabs, the side drawer and
// the streak and notification buttons. From a window width of 1024 the desktop layout (drawer on
// the left, the tab rail on the right, the package heading, the tab at the shared page index);
// below it the narrow layout (app bar, modal drawer, bottom bar, the tab of its own index,
// starting at the route's index). Crossing the breakpoint builds the other layout afresh. Each
// new home page starts the launch actions; each layout asks for the first subjects when none are
// stored.
Page {
    id: page
    objectName: "homePage"
    property string routeName
    // The initial tab index of the narrow layout (an int), or undefined.
    property var routeArgument

    readonly property real windowWidth: WindowWidth.value
    property bool showsDesktop: false
    readonly property Item layout: layoutLoader.item as Item

    function chooseLayout() {
        if (page.windowWidth <= 0)
            return
        const desktop = Responsive.isDesktop(page.windowWidth)
        if (layoutLoader.item && desktop === page.showsDesktop)
            return
        page.showsDesktop = desktop
        if (desktop)
            layoutLoader.setSource("HomeDesktopLayout.qml")
        else
            layoutLoader.setSource("HomeMobileLayout.qml", { initialIndex: page.routeArgument })
    }

    background: Rectangle { color: Theme.semantic.background }
    onWindowWidthChanged: chooseLayout()

    Connections {
        target: App.controller
        function onHomepageUpdate() { HomeShell.refresh() }
    }
    Connections {
        target: App.appState
        function onChanged() { HomeShell.refresh() }
    }
    // A home page made again by the theme switch gives the keyboard focus back to the theme entry
    // that switched it.
    StackView.onActivated: {
        const reason = SideDrawerMenu.takeThemeFocus()
        if (reason >= 0 && page.layout)
            page.layout.focusThemeEntry(reason)
    }
    Component.onCompleted: {
        HomeShell.refresh()
        HomeShell.runLaunchActions()
        chooseLayout()
    }

    Loader {
        id: layoutLoader
        objectName: "homeLayoutLoader"
        anchors.fill: parent
    }
}
