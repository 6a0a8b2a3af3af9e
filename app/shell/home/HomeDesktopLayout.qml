import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Shell

// The desktop home layout: the page frame in home mode with the drawer on the left and the tab
// rail on the right, the package heading and the tab at the shared page index.
PlatformLayout {
    id: frame
    objectName: "homeDesktopLayout"
    homeMode: true
    title: ""
    backgroundColor: Theme.semantic.background
    sideViews: [drawerView, railView]

    // The theme entry of the drawer takes the keyboard focus (for the reason given).
    function focusThemeEntry(reason) {
        const drawer = frame.leftSideView as SideDrawer
        if (drawer)
            drawer.focusEntry("theme", reason)
    }

    Component.onCompleted: HomeShell.selectSubjects(function() { HomeShell.refresh() })

    Binding { target: frame.desktopAppBar; property: "pageIndex"; value: HomeShell.desktopIndex }
    Binding { target: frame.desktopAppBar; property: "tabKeys"; value: HomeShell.tabKeys }
    Binding { target: frame.desktopAppBar; property: "userName"; value: HomeShell.profileName }
    Binding { target: frame.desktopAppBar; property: "streakButton"; value: streakComponent }
    Binding { target: frame.desktopAppBar; property: "notificationButton"; value: notificationComponent }
    Connections {
        target: frame.desktopAppBar
        function onTabRequested(position, setPopFlag) {
            App.controller.changePageByIndex(Responsive.clampTabIndex(position, HomeShell.tabs.length))
            if (setPopFlag)
                App.controller.popPage(true)
        }
    }

    Component {
        id: streakComponent
        StreakButton {}
    }
    Component {
        id: notificationComponent
        NotificationButton { size: 35 }
    }
    Component {
        id: drawerView
        SideDrawer {}
    }
    Component {
        id: railView
        HomeRail {}
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8
        Label {
            objectName: "homePackageHeading"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: HomeShell.packageName
            elide: Text.ElideRight
            font.pixelSize: 22
            font.bold: true
            color: Theme.primary
        }
        HomeTabView {
            objectName: "homeDesktopTab"
            Layout.fillWidth: true
            Layout.fillHeight: true
            key: HomeShell.tabKeys[HomeShell.desktopIndex] || "home"
        }
    }
}
