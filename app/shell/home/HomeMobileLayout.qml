import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Shell

// The narrow home layout: the app bar with the drawer's menu button, the tab of its own index
// (from the route's index, the first tab when there is none or it lies outside the list), the
// bottom bar and the modal drawer, which closes when a page opens over the home page. The shared
// page index is left alone. The open drawer holds the keys: its first entry takes the focus (shown
// when the menu button was pressed by the keys), Tab walks its entries, and once it closes the
// focus goes back to the control that opened it (the dialog host gives it back).
Page {
    id: mobile
    objectName: "homeMobileLayout"
    // The route's tab index (an int), or undefined.
    property var initialIndex
    property int index: Responsive.clampTabIndex(typeof initialIndex === "number" ? initialIndex : 0, HomeShell.tabs.length)
    readonly property bool canPop: index === 0
    readonly property alias drawer: modalDrawer

    // Opens the drawer with the entry of that key ("" for the first) focused for the reason given.
    function openDrawer(key, reason) {
        modalDrawer.entryToFocus = key
        modalDrawer.entryFocusReason = reason
        modalDrawer.open()
    }
    // The theme entry of the drawer takes the keyboard focus (for the reason given), once the page
    // stack has told of the new page (which closes the drawer).
    function focusThemeEntry(reason) {
        Qt.callLater(mobile.openDrawer, "theme", reason) // qmllint disable type property
    }
    function chooseTab(position) {
        mobile.index = Responsive.clampTabIndex(position, HomeShell.tabs.length)
    }
    // Back: another tab goes to the Home tab first; on the Home tab the page closes.
    function goBack() {
        if (!mobile.canPop) {
            mobile.index = 0
            return true
        }
        return Router.pop()
    }

    Component.onCompleted: HomeShell.selectSubjects(function() { HomeShell.refresh() })
    background: Rectangle { color: Theme.semantic.background }

    Shortcut {
        sequence: "Alt+Left"
        enabled: Router.currentRouteName === "/home"
        onActivated: mobile.goBack()
    }
    TapHandler {
        acceptedButtons: Qt.BackButton
        onTapped: mobile.goBack()
    }

    header: AppBar {
        title: mobile.index < HomeShell.tabs.length ? HomeShell.tabs[mobile.index].label : ""
        onMenuRequested: byKeys => mobile.openDrawer("", byKeys ? Qt.TabFocusReason : Qt.PopupFocusReason)
    }
    footer: BottomBar {
        tabs: HomeShell.tabs
        currentIndex: mobile.index
        onTabChosen: position => mobile.chooseTab(position)
    }

    HomeTabView {
        objectName: "homeMobileTab"
        anchors.fill: parent
        anchors.margins: 8
        key: HomeShell.tabKeys[mobile.index] || "home"
    }

    // An entry that opened a page closes the drawer, so that the page is in view.
    Connections {
        target: Router
        function onStackChanged() { modalDrawer.close() }
    }

    Drawer {
        id: modalDrawer
        objectName: "homeModalDrawer"
        edge: Qt.LeftEdge
        width: sideDrawer.implicitWidth
        height: mobile.height
        padding: 0
        background: Item {}
        Overlay.modal: DialogVeil {}
        focus: true
        // The entry that takes the focus once the drawer is open, and why.
        property string entryToFocus: ""
        property int entryFocusReason: Qt.PopupFocusReason
        onOpened: sideDrawer.focusEntry(entryToFocus, entryFocusReason)
        onClosed: {
            entryToFocus = ""
            entryFocusReason = Qt.PopupFocusReason
        }
        SideDrawer {
            id: sideDrawer
            anchors.fill: parent
            onCloseRequested: modalDrawer.close()
        }
    }
}
